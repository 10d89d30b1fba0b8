/*
 * Holds the actions and texts of one click item; each setter replaces the held value without
 * checking it or playing anything.
 */
#include "core/widgets/CQMAnimationNode.h"

#include "engine/actions/Action.h"

// The three texts start as empty strings, not null, because CQMSprite calls getString() and
// boolValue() on them without a null check.
CQMAnimationNode::CQMAnimationNode()
    : m_pLinkName(eng::String::create("")),
      m_pTriggerModel(eng::String::create("")),
      m_pStopModifier(eng::String::create("")) {}

CQMAnimationNode::~CQMAnimationNode() = default;

CQMAnimationNode* CQMAnimationNode::creat() {
    auto* node = new CQMAnimationNode();
    node->autorelease();
    return node;
}

void CQMAnimationNode::setNormalAction(eng::FiniteTimeAction* action) {
    m_pNormalAction = action;
}

void CQMAnimationNode::setFrameAction(eng::FiniteTimeAction* action) {
    m_pFrameAction = action;
}

void CQMAnimationNode::setLinkName(const std::string& name) {
    m_pLinkName = eng::String::create(name);
}

void CQMAnimationNode::setTriggerModel(const std::string& model) {
    m_pTriggerModel = eng::String::create(model);
}

void CQMAnimationNode::setStopModifier(const std::string& stop) {
    m_pStopModifier = eng::String::create(stop);
}
