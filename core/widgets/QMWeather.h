#pragma once
// A text label that asks the host to open its dialog on every tap inside the 400 × 80 box
// centred on its anchor point. No layer of the core places one; themes and hosts may.
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/LabelTTF.h"

#include <string>

namespace eng {
class Touch;
}

class QMWeather : public eng::LabelTTF, public eng::TouchDelegate {
  public:
    static constexpr float kBoxWidth = 400;
    static constexpr float kBoxHeight = 80;
    static constexpr int kTouchPriority = 1;

    // nullptr when the label cannot be made.
    static QMWeather* create(const std::string& text, const std::string& fontName, float fontSize);
    ~QMWeather() override;

    eng::Rect rect() const;
    bool contaionsTouchLocation(eng::Touch* touch) const;
    void openDialog();

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    virtual void touchDelegateRetain();
    virtual void touchDelegateRelease();

  private:
    QMWeather() = default;
};
