#pragma once
// Two copies of the mask picture, stretched to the text's height, flow left to right across the
// text 10 points a tick, one behind the other; a mask past the right edge re-enters from the
// left. Masks show only while the animation runs (types 1 and 7).
#include "core/text/CLabelBase.h"

class CLeftFlowLabel : public CLabelBase {
  public:
    static constexpr float kStep = 10;

    static CLeftFlowLabel* create(const std::string& text, bool touchable, const std::string& fontName,
                                  float fontSize, const eng::Size& dimensions, eng::TextHAlignment alignment);
    ~CLeftFlowLabel() override;

    void startAnimation() override;
    void stopAnimation() override;
    void execAnimation(float dt) override;
    void updateMask() override;
    eng::Sprite* getTextSprite() override;

    eng::Sprite* getFirstMask() const { return firstMask.get(); }
    eng::Sprite* getSecondMask() const { return secondMask.get(); }
    int32_t getMaskWidth() const { return maskWidth; }
    int32_t getMaskHeight() const { return maskHeight; }

  protected:
    explicit CLeftFlowLabel(bool touchable);
    // The timer's key on the node.
    static constexpr const char* kTimerKey = "execAnimation";
    void scheduleTicks();
    // Makes both masks from the whole mask picture if they do not exist yet.
    void ensureWholeMasks();
    // Both masks made and scaled to the text's height, with the mask size noted; false without
    // a mask picture. The styles then place them on their side of the text.
    bool sizeMasks();

    int32_t maskWidth = 0;
    int32_t maskHeight = 0;
    eng::RefPtr<eng::Sprite> firstMask;
    eng::RefPtr<eng::Sprite> secondMask;
};
