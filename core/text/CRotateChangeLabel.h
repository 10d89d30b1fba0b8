#pragma once
// The text rocks: the label turns 35° one way, back, 35° the other way and back, one interval
// each, for ever (type 5). The TTF label is a direct child; there is no text image and no mask.
#include "core/text/CLabelBase.h"

class CRotateChangeLabel : public CLabelBase {
  public:
    static constexpr float kSwing = 35;

    static CRotateChangeLabel* create(const std::string& text, bool touchable, const std::string& fontName,
                                      float fontSize, const eng::Size& dimensions,
                                      eng::TextHAlignment alignment);
    ~CRotateChangeLabel() override;

    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        const eng::Size& dimensions, eng::TextHAlignment alignment) override;
    // The size as given (not scaled for the screen).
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
    explicit CRotateChangeLabel(bool touchable);

    eng::RefPtr<eng::LabelTTF> textLabel;
};
