#pragma once
// The mask picture, centred on the text at its own size, turns clockwise 30° a tick (type 12).
#include "core/text/CLabelBase.h"

class CPinkTransform : public CLabelBase {
  public:
    static constexpr int32_t kStepDegrees = 30;
    static constexpr int32_t kFullTurn = 360;

    static CPinkTransform* create(const std::string& text, bool touchable, const std::string& fontName,
                                  float fontSize, const eng::Size& dimensions, eng::TextHAlignment alignment);
    ~CPinkTransform() override;

    void startAnimation() override;
    void stopAnimation() override;
    void execAnimation(float dt) override;
    void updateMask() override;
    eng::Sprite* getTextSprite() override;

    eng::Sprite* getMaskSprite() const { return maskSprite.get(); }
    int32_t getAngle() const { return angle; }

  protected:
    explicit CPinkTransform(bool touchable);
    // The next angle after a tick.
    virtual int32_t nextAngle(int32_t current) const;

    int32_t angle = 0;
    eng::RefPtr<eng::Sprite> maskSprite;
};
