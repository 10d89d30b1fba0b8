#pragma once
// One click item of a clickable sprite: the modifier action and/or the frame animation it
// plays, the name of a decoration sprite whose click it triggers too, whether it plays only
// when reached through such a link, and whether it stops the sprite's running actions first.
// A plain holder; CQMSprite does the playing.
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/nodes/Node.h"

#include <string>

namespace eng {
class FiniteTimeAction;
}

class CQMAnimationNode : public eng::Node {
  public:
    // A new node (autoreleased) with no actions and empty texts.
    static CQMAnimationNode* creat();
    ~CQMAnimationNode() override;

    void setNormalAction(eng::FiniteTimeAction* action);
    eng::FiniteTimeAction* getNormalAction() const { return m_pNormalAction.get(); }
    void setFrameAction(eng::FiniteTimeAction* action);
    eng::FiniteTimeAction* getFrameAction() const { return m_pFrameAction.get(); }
    bool isNormalActionNULL() const { return !m_pNormalAction; }
    bool isFrameActionNULL() const { return !m_pFrameAction; }

    void setLinkName(const std::string& name);
    eng::String* getLinkName() const { return m_pLinkName.get(); }
    void setTriggerModel(const std::string& model);
    eng::String* getTriggerModel() const { return m_pTriggerModel.get(); }
    void setStopModifier(const std::string& stop);
    eng::String* getStopModifier() const { return m_pStopModifier.get(); }

  private:
    CQMAnimationNode();

    eng::RefPtr<eng::FiniteTimeAction> m_pNormalAction;
    eng::RefPtr<eng::FiniteTimeAction> m_pFrameAction;
    eng::RefPtr<eng::String> m_pLinkName;
    eng::RefPtr<eng::String> m_pTriggerModel;
    eng::RefPtr<eng::String> m_pStopModifier;
};
