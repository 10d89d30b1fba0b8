#pragma once
// The date band of the slide-unlock screen: a translucent black band as wide as the screen
// with the weekday and date ("周一 3月9日"), refreshed every minute. The first tap on it during
// a stay on the stage asks the host to open its dialog; further taps do not, until the band
// has left the stage and entered again.
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Node.h"

#include <ctime>
#include <string>

namespace eng {
class LabelTTF;
class Touch;
}  // namespace eng

class QMDate : public eng::Node, public eng::TouchDelegate {
  public:
    static constexpr float kBandHeight = 50;
    static constexpr float kRefreshSeconds = 60.0f;
    static constexpr int kTouchPriority = 0;

    static QMDate* create();
    ~QMDate() override;

    eng::Rect rect() const;
    bool contaionsTouchLocation(eng::Touch* touch) const;
    void openDialog();
    eng::String* getCurrentTime();
    void onUpdate(float dt);

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    virtual void touchDelegateRetain();
    virtual void touchDelegateRelease();

    eng::LabelTTF* getLabel() const { return m_pLabel.get(); }
    bool isDialogOpened() const { return m_bDialogOpened; }

    // "周%s %d月%d日": weekday character, month, day of month.
    static std::string dateText(const std::tm& time);
    // For a refresh every refreshSeconds: how long its firings find the shown day unchanged
    // (0 just after midnight, which the last refresh may not have seen yet).
    static double secondsUntilDateChanges(float refreshSeconds);
    // "日", "一" … "六" for 0 = Sunday … 6 = Saturday; "" outside.
    static const char* weekdayName(int weekday);

  private:
    QMDate() = default;

    eng::RefPtr<eng::LabelTTF> m_pLabel;
    float m_fBandWidth = 0;
    float m_fBandHeight = 0;
    bool m_bDialogOpened = false;
};
