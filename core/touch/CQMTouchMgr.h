#pragma once
// Holds the scene's one touch effect and drives it from the finger: a particle system that is
// moved to the finger and emits only while the screen is touched ("Particle"), or the ripple
// surface on which moving the finger leaves ripples ("Ripple"). The builders install the
// effect while a scene is assembled, the scene layer forwards its touches and frame steps, and
// the task queue releases the manager when a scene is torn down.
//
// Moves start ripples from a time budget: it grows with the frame time and every ripple costs
// kRippleCost, so a finger moving continuously starts at most one ripple per 0.1 s of frame
// time, and after a pause each move event starts one until the budget runs low.
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/nodes/Node.h"

namespace eng {
class Touch;
}

class CQMTouchMgr {
  public:
    // Cost of one ripple started by a move, in seconds of frame time.
    static constexpr float kRippleCost = 0.1f;
    // What a touch ripple is: a damped wave (RIPPLE_TYPE_DAMPED_WAVE) of this strength.
    static constexpr int kTouchRippleType = 2;
    static constexpr float kTouchRippleStrength = 4.0f;
    // The design size the decoration builder scales the ripple surface by.
    static constexpr float kRippleDesignWidth = 270.0f;
    static constexpr float kRippleDesignHeight = 480.0f;

    static CQMTouchMgr* getInstance();
    // Drops the effect and the type and forgets the manager; the next getInstance starts fresh.
    static void release();

    void setCurrentType(eng::String* type) { m_pCurrentType = type; }
    eng::String* getCurrentType() const { return m_pCurrentType.get(); }
    void setCurrentEffect(eng::Node* effect) { m_pCurrentEffect = effect; }
    eng::Node* getCurrentEffect() const { return m_pCurrentEffect.get(); }
    bool hadTouchEffect() const { return m_pCurrentEffect != nullptr; }
    bool isRippleType() const;
    bool isParticleType() const;
    void setRippleRunningTime(float seconds) { m_fRippleRunningTime = seconds; }
    float getRippleRunningTime() const { return m_fRippleRunningTime; }

    // Frame step from the scene layer: grows the ripple budget and steps the surface.
    void update(float dt);
    // True when the touch is claimed (there is an effect).
    bool onTouchBegan(eng::Touch* touch);
    void onTouchMoved(eng::Touch* touch);
    void onTouchEnded(eng::Touch* touch);

  private:
    CQMTouchMgr() = default;

    eng::RefPtr<eng::String> m_pCurrentType;
    eng::RefPtr<eng::Node> m_pCurrentEffect;
    float m_fRippleRunningTime = 0;
};
