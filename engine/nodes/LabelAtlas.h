#pragma once
// A line of characters drawn from a picture of equal cells: the cell of character c is number
// c − startCharacter, counted row by row from the top-left (a single row for the usual digit
// strips). One quad per character, kept between setString calls and rewritten in place; the
// whole line is one draw. Characters without a cell leave a blank of one cell width.
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"
#include "engine/render/Renderer.h"

#include <string>
#include <vector>

namespace eng {

class GLProgram;
class Texture2D;

class LabelAtlas : public Node {
  public:
    // nullptr when the picture cannot be loaded or the cell size does not fit it.
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                              int itemHeight, unsigned int startCharacter);
    static LabelAtlas* createWithTexture(const std::string& text, Texture2D* texture, int itemWidth,
                                         int itemHeight, unsigned int startCharacter);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    Texture2D* getTexture() const { return texture_.get(); }
    int getItemWidth() const { return itemWidth_; }
    int getItemHeight() const { return itemHeight_; }
    unsigned int getStartCharacter() const { return startCharacter_; }
    // The quads of the characters that have a cell, in node space.
    const std::vector<V3F_C4B_T2F_Quad>& getQuads() const { return quads_; }

    void setBlendFunc(const BlendFunc& blend) { blendFunc_ = blend; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }
    bool isOpacityModifyRGB() const override { return opacityModifyRGB_; }
    void setOpacityModifyRGB(bool modify) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;

    void draw() override;

  protected:
    LabelAtlas() = default;
    bool initWithTexture(const std::string& text, Texture2D* texture, int itemWidth, int itemHeight,
                         unsigned int startCharacter);

  private:
    void updateQuads();
    void updateColor();

    std::string text_;
    RefPtr<Texture2D> texture_;
    int itemWidth_ = 0, itemHeight_ = 0;
    unsigned int startCharacter_ = 0;
    int columns_ = 0, rows_ = 0;
    std::vector<V3F_C4B_T2F_Quad> quads_;
    BlendFunc blendFunc_;
    bool opacityModifyRGB_ = true;
};

}  // namespace eng
