#pragma once
// The text fades out and in, 5 opacity steps a tick between 250 and 0, pausing five intervals at
// each end (type 4). It takes no mask.
#include "core/text/CLabelBase.h"

class CFadeChangeLabel : public CLabelBase {
  public:
    static constexpr int32_t kStartOpacity = 250;
    static constexpr int32_t kStep = 5;
    static constexpr int32_t kTopOpacity = 249;
    static constexpr float kPauseIntervals = 5;

    static CFadeChangeLabel* create(const std::string& text, bool touchable, const std::string& fontName,
                                    float fontSize, const eng::Size& dimensions,
                                    eng::TextHAlignment alignment);
    ~CFadeChangeLabel() override;

    void startAnimation() override;
    void stopAnimation() override;
    void execAnimation(float dt) override;
    bool setMask(const std::string& path) override;
    // Stops, then starts again after seconds.
    virtual void execSleep(float seconds);
    virtual void stopSleep(float dt);

    int32_t getOpacityStep() const { return opacity; }
    bool isFadingIn() const { return fadingIn; }

  protected:
    explicit CFadeChangeLabel(bool touchable);
    static constexpr const char* kTimerKey = "execAnimation";
    static constexpr const char* kSleepKey = "stopSleep";

    int32_t opacity = kStartOpacity;
    bool fadingIn = false;
};
