#pragma once
// The mask picture holds three stacked colour bands; while the animation runs, the text is shown
// multiplied by band 0, 1, 2 and then plain, one step a tick (type 0). Without a mask it is the
// plain-text label (type 14).
#include "core/text/CLabelBase.h"

class CColorChangeLabel : public CLabelBase {
  public:
    static constexpr int kBandCount = 3;
    // bandIndex of the plain text.
    static constexpr int kPlainIndex = 3;

    static CColorChangeLabel* create(const std::string& text, bool touchable, const std::string& fontName,
                                     float fontSize, const eng::Size& dimensions,
                                     eng::TextHAlignment alignment);
    ~CColorChangeLabel() override;

    void startAnimation() override;
    void stopAnimation() override;
    void execAnimation(float dt) override;
    void updateMask() override;
    eng::Sprite* getTextSprite() override;

    // The TTF label's content size, or the node's own without one (hides the node's on purpose).
    const eng::Size& getContentSize() const;
    int32_t getBandIndex() const { return bandIndex; }
    eng::Sprite* getBandSprite(int index) const;

  protected:
    explicit CColorChangeLabel(bool touchable);

    eng::RefPtr<eng::Sprite> bandSprites[kBandCount];
    int32_t bandIndex = kPlainIndex;
};
