#pragma once
// The text pulses: the label shrinks to 0.2 and grows back to 1 over one interval each, for
// ever, while the colour-change label inside it cycles its colour bands (type 6).
#include "core/text/CLabelBase.h"

class CColorChangeLabel;

class CScaleChangeLabel : public CLabelBase {
  public:
    static constexpr float kSmallest = 0.2f;
    static constexpr const char* kInnerMask = "lwp/colorchange.png";

    static CScaleChangeLabel* create(const std::string& text, bool touchable, const std::string& fontName,
                                     float fontSize, const eng::Size& dimensions,
                                     eng::TextHAlignment alignment);
    ~CScaleChangeLabel() override;

    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        const eng::Size& dimensions, eng::TextHAlignment alignment) override;
    // Forwarded to the inner label; the size as given.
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

    CColorChangeLabel* getInnerLabel() const { return innerLabel.get(); }

  protected:
    explicit CScaleChangeLabel(bool touchable);

    eng::RefPtr<CColorChangeLabel> innerLabel;
};
