#pragma once
// The clickable sprite every theme sprite is made of. A touch inside it either runs its mission
// (a composite part's command list: "GOTO" a host page, or "SHOW", "HIDE", "RANDOM" another
// named part) or plays its next click item (CQMAnimationNode). While a click action plays, the
// idle actions are suspended; when it ends, the sprite goes back to them.
//
// A touchable sprite is registered with the director's touch dispatcher (priority 0,
// swallowing what it claims) until it leaves the stage.
#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Sprite.h"

#include <string>

namespace eng {
class Action;
class SpriteFrame;
class Touch;
}  // namespace eng

class CQMSprite : public eng::Sprite, public eng::TouchDelegate {
  public:
    // nullptr when the picture cannot be loaded.
    static CQMSprite* create(const std::string& filename);
    // nullptr for no frame.
    static CQMSprite* createWithSpriteFrame(eng::SpriteFrame* frame);
    ~CQMSprite() override;

    void initSprite();

    // --- Touch -----------------------------------------------------------------------------
    // The content rectangle in the sprite's anchor-relative space.
    eng::Rect rect() const;
    bool contaionsTouchLocation(eng::Touch* touch) const;
    void setTouchable(bool touchable);
    bool isTouchable() const { return m_bTouchable; }
    bool onTouchBegan(eng::Touch* touch) override;
    // A touchable sprite is registered while it is on stage or off stage before it first
    // enters (the builder makes sprites touchable before their scene runs), and again each
    // time it comes back on stage (a covering lock screen popped).
    void onEnter() override;
    void onExit() override;

    // --- Mission ---------------------------------------------------------------------------
    void setMission(const std::string& mission);
    eng::String* getMission() const { return m_pMission.get(); }
    // A mission text longer than 5 characters.
    bool hadMission() const;
    void doInsideClickEvent();
    void doOnClick(eng::String* command, eng::String* argument);

    // --- Click items -----------------------------------------------------------------------
    void setClickEventArray(eng::Array* events);
    eng::Array* getClickEventArray() const { return m_pClickEvents.get(); }
    int getClickCounter() const { return m_iClickCounter; }
    void doOutsideClickEvent();
    void doClickEvent();
    void onClickEventModifierFinish();

    // --- Idle actions and frames -------------------------------------------------------------
    void setInitializingAction(eng::Action* action);
    eng::Action* getInitializingAction() const { return m_pInitializingAction.get(); }
    void setInitializingFrameAction(eng::Action* action);
    eng::Action* getInitializingFrameAction() const { return m_pInitializingFrameAction.get(); }
    // All cells of an "Animated" composite part, shown by "RANDOM".
    void setFrameList(eng::Array* frames);
    eng::Array* getFrameList() const { return m_pFrameList.get(); }

    // Where "GOTO" goes: the host call by default; tests and tools record it instead.
    using HostCall = void (*)(const std::string& action, const std::string& argument);
    static void setHostCallHook(HostCall hook);

  protected:
    CQMSprite() = default;

  private:
    void setRegistered(bool registered);

    // Guards doClickEvent against link cycles: a sprite already playing through a link chain
    // is not entered again.
    bool m_bInClick = false;

    bool m_bTouchable = false;
    // Whether the touch dispatcher holds this sprite now: not while it is off stage.
    bool m_bRegistered = false;
    eng::RefPtr<eng::Array> m_pClickEvents;
    eng::RefPtr<eng::Array> m_pFrameList;
    int m_iClickCounter = 0;
    eng::RefPtr<eng::Action> m_pInitializingAction;
    eng::RefPtr<eng::Action> m_pInitializingFrameAction;
    eng::RefPtr<eng::String> m_pMission;
};
