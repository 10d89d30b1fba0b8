#pragma once
// The pull handle of the ordinary unlock: the user takes it and pulls it away from its place.
// While it is held its hint picture is hidden; released after the finger has travelled out of
// the pull box (more than 180 points sideways or 250 up or down, in screen points) it asks the
// host to unlock ("end"). In every case it jumps back to where it was taken.
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Sprite.h"

#include <string>

namespace eng {
class Touch;
}

class CCQMPullUnlock : public eng::Sprite, public eng::TouchDelegate {
  public:
    static constexpr int kPullBoxHalfWidth = 180;
    static constexpr int kPullBoxHalfHeight = 250;

    // The handle from its picture (autoreleased); nullptr when it cannot be loaded.
    static CCQMPullUnlock* create(const std::string& filename);
    ~CCQMPullUnlock() override;

    void setHint(eng::Sprite* hint) { m_pHint = hint; }
    eng::Sprite* getHint() const { return m_pHint.get(); }

    // A square of the content width centred on the anchor point.
    eng::Rect rect() const;
    bool contaionsTouchLocation(eng::Touch* touch) const;
    // The finger's travel since touch down lies in the pull box (edges included, each axis cut
    // towards zero to whole points first).
    bool inunlockLayout(eng::Touch* touch) const;
    bool canUnlock(eng::Touch* touch) const { return !inunlockLayout(touch); }
    void finish();

    const eng::Vec2& getHomePosition() const { return m_homePosition; }

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    // The system took the touch away: home again with the hint shown, and no unlock.
    void onTouchCancelled(eng::Touch* touch) override;

  protected:
    CCQMPullUnlock() = default;

  private:
    // Held although the layer holds it too: the handle must never reach a hint that is gone.
    eng::RefPtr<eng::Sprite> m_pHint;
    eng::Vec2 m_grabOffset;
    eng::Vec2 m_homePosition;
    bool m_bRegistered = false;
};
