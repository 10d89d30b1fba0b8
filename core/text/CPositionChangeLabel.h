#pragma once
// The text bobs: the label moves up 60 points and back over one interval each, for ever
// (type 3). The TTF label is a direct child; there is no text image and no mask.
#include "core/text/CLabelBase.h"

class CPositionChangeLabel : public CLabelBase {
  public:
    static constexpr float kRise = 60;

    static CPositionChangeLabel* create(const std::string& text, bool touchable, const std::string& fontName,
                                        float fontSize, const eng::Size& dimensions,
                                        eng::TextHAlignment alignment);
    ~CPositionChangeLabel() override;

    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        const eng::Size& dimensions, eng::TextHAlignment alignment) override;
    void setFontSize(float size) override;
    void setString(const std::string& text) override;
    void setFontName(const std::string& fontName) override;
    void startAnimation() override;
    void stopAnimation() override;
    void execAnimation(float) override {}
    bool setMask(const std::string& path) override;
    void updateLabel() override;
    void updateMask() override {}
    eng::Sprite* getTextSprite() override { return nullptr; }

    eng::LabelTTF* getTextLabel() const { return textLabel.get(); }

  protected:
    explicit CPositionChangeLabel(bool touchable);

    eng::RefPtr<eng::LabelTTF> textLabel;
};
