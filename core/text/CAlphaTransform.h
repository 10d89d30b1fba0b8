#pragma once
// The mask picture, stretched to the text's width, hangs just above the text and sweeps down
// through it 8 points a tick, restarting above it once it has passed (type 10).
#include "core/text/CLabelBase.h"

class CAlphaTransform : public CLabelBase {
  public:
    static constexpr float kStep = 8;

    static CAlphaTransform* create(const std::string& text, bool touchable, const std::string& fontName,
                                   float fontSize, const eng::Size& dimensions,
                                   eng::TextHAlignment alignment);
    ~CAlphaTransform() override;

    void startAnimation() override;
    void stopAnimation() override;
    void execAnimation(float dt) override;
    void updateMask() override;
    eng::Sprite* getTextSprite() override;

    eng::Sprite* getMaskSprite() const { return maskSprite.get(); }

  protected:
    explicit CAlphaTransform(bool touchable);

    eng::RefPtr<eng::Sprite> maskSprite;
};
