#pragma once
// The slide handle of lock type 0. Pressed, it follows the finger sideways between 10 % and
// 90 % of the visible width, changing its picture with the distance from the middle; let go
// beyond 82 % it asks the host to unlock ("end"), below 18 % for its other action
// ("gotoquelm"), and it always springs back home. The phone vibrates when the handle is taken
// and once on each arrival beyond 82 % or below 18 %, re-armed between them.
//
// All horizontal measures are fractions of the visible width from the visible origin, so
// letter-boxed screens shift every threshold with the origin.
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Node.h"

namespace eng {
class Animation;
class Sprite;
class Texture2D;
class Touch;
}  // namespace eng

class QMUnlockSprite : public eng::Node, public eng::TouchDelegate {
  public:
    static constexpr float kWidth = 85;
    static constexpr float kHeight = 90;
    static constexpr int kTouchPriority = 0;
    static constexpr float kDragFrameSeconds = 0.1f;
    static constexpr float kIdleFrameSeconds = 0.3f;
    // Moves are followed strictly inside these fractions.
    static constexpr float kTrackStart = 0.1f;
    static constexpr float kTrackEnd = 0.9f;
    // Releases beyond these fractions unlock (right) or open the other action (left).
    static constexpr float kUnlockRight = 0.82f;
    static constexpr float kUnlockLeft = 0.18f;

    static QMUnlockSprite* create();
    ~QMUnlockSprite() override;

    // Visible-origin x plus fraction × visible width.
    static float withIn(float fraction);
    eng::Rect rect() const;
    bool contaionsTouchLocation(eng::Touch* touch) const;

    void Vibrate();
    void VibrateShake();
    void finish();
    void openQuelm();

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    // The system took the touch away (a call, a dialog): back home without asking the host for
    // anything, so a cancelled drag never unlocks and never leaves the handle stranded.
    void onTouchCancelled(eng::Touch* touch) override;
    virtual void touchDelegateRetain();
    virtual void touchDelegateRelease();

    // --- State, for the layer's owner and tests --------------------------------------------------
    eng::Sprite* getPicture() const { return m_pPicture; }
    eng::Texture2D* getTexture(int number) const;
    const eng::Vec2& getHomePosition() const { return m_HomePosition; }
    bool isDragging() const { return m_bDragging; }
    bool isShakeArmed() const { return m_bShakeArmed; }

  private:
    QMUnlockSprite() = default;
    void showTexture(eng::Texture2D* texture);
    void runIdleAnimation();
    void returnHome();

    eng::RefPtr<eng::Texture2D> m_pTexture1, m_pTexture2, m_pTexture3, m_pTexture4, m_pTexture5;
    eng::Vec2 m_HomePosition;
    eng::Vec2 m_GrabOffset;
    eng::RefPtr<eng::Animation> m_pDragAnimation;
    eng::RefPtr<eng::Animation> m_pIdleAnimation;
    eng::Sprite* m_pPicture = nullptr;  // a child: owned by the child list
    bool m_bDragging = false;
    bool m_bShakeArmed = false;
};
