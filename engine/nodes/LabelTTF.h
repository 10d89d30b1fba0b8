#pragma once
// A sprite whose picture is its text: the string is laid out and drawn by Fonts (fontconfig +
// FreeType) into a premultiplied white texture, so the node's colour and opacity tint it like
// any sprite. The picture is redrawn only when the text, font, size, dimensions or alignment
// change, in place when its size stays the same; after a lost GL context the texture redraws
// itself from the definition it was made with.
#include "engine/nodes/Sprite.h"
#include "engine/platform/Fonts.h"

#include <string>

namespace eng {

class LabelTTF : public Sprite {
  public:
    static LabelTTF* create();
    // No dimensions: one picture as wide as the longest line. A width wraps the lines at it;
    // a height fixes the picture's height, the text placed by the vertical alignment.
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions = Size{},
                            TextHAlignment hAlignment = TextHAlignment::Center,
                            TextVAlignment vAlignment = TextVAlignment::Top);

    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);

    void setString(const std::string& text);
    const std::string& getString() const { return definition_.text; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return definition_.fontName; }
    void setFontSize(float fontSize);
    float getFontSize() const { return definition_.fontSize; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return definition_.dimensions; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return definition_.hAlignment; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return definition_.vAlignment; }
    const TextDefinition& getTextDefinition() const { return definition_; }

    // How many times the text was laid out and drawn (for tests of the redraw rule).
    unsigned int getRenderCount() const { return renderCount_; }
    // Lines of the current picture.
    int getLineCount() const { return lineCount_; }

  protected:
    LabelTTF() = default;

  private:
    void setDefinition(const TextDefinition& definition);
    bool updateTexture();

    TextDefinition definition_;
    unsigned int renderCount_ = 0;
    int lineCount_ = 0;
};

}  // namespace eng
