/*
 * Keeps its pictures on stage together as stacked children, so that changing the picture is only a
 * change of z order. Entering the stage rebuilds the stack and starts one of two drivers: a
 * scheduled step that raises the next picture, or a chain of action sequences in which a callback
 * in one picture's sequence starts the next. Both drivers share the current index.
 */
#include "core/scene/QMBackgroundSprite.h"

#include "core/scene/COrinSence.h"
#include "core/services/Layout.h"

#include "engine/Director.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/nodes/Sprite.h"

#include <vector>

namespace {
constexpr const char* kUpdateKey = "QMBackgroundSprite::onUpdate";
}

// Defined here, where FiniteTimeAction is complete; the header only forward-declares it.
QMBackgroundSprite::~QMBackgroundSprite() = default;

QMBackgroundSprite* QMBackgroundSprite::create(eng::Array* frames, float frameDuration,
                                               eng::FiniteTimeAction* action) {
    auto* node = new QMBackgroundSprite();
    // An empty array replaces null, so the other methods need no null test.
    node->m_pFrames = frames ? frames : eng::Array::create();
    node->m_pAction = action;
    node->m_fFrameDuration = frameDuration;
    node->m_iFrameCount = static_cast<int>(node->m_pFrames->count());
    node->autorelease();
    return node;
}

void QMBackgroundSprite::removeFrame(eng::Node* frame) {
    m_pFrames->removeObject(frame);
    // The count is cached and must follow the array, or frameAt would be asked for an index past
    // the end.
    m_iFrameCount = static_cast<int>(m_pFrames->count());
}

eng::Node* QMBackgroundSprite::frameAt(int index) const {
    return static_cast<eng::Node*>(m_pFrames->objectAtIndex(static_cast<std::size_t>(index)));
}

void QMBackgroundSprite::onEnter() {
    eng::Node::onEnter();
    // A second entry would otherwise add pictures that are still children from the first.
    removeAllChildren(true);
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    setContentSize(visible);
    if (m_iFrameCount == 0) return;
    for (int i = 0; i < m_iFrameCount; ++i) {
        eng::Node* frame = frameAt(i);
        const eng::Size& size = frame->getContentSize();
        // Scaled to cover: a 720 x 1280 picture on 1080 x 1920 gets 1.5.
        frame->setScale(scaleMaxR(size.width, size.height));
        frame->setAnchorPoint(eng::Vec2{0, 1});
        frame->setPosition(eng::Vec2{0, visible.height});
        // Three pictures get z 3, 2 and 1, so the first is on top.
        addChild(frame, m_iFrameCount - i);
        frame->runAction(eng::Show::create());
        ++m_iZCounter;
    }
    if (m_pAction) {
        onFinishAction();
    } else {
        schedule(
            kUpdateKey, [this](float dt) { onUpdate(dt); }, m_fFrameDuration);
    }
}

void QMBackgroundSprite::onExit() {
    eng::Node::onExit();
    unschedule(kUpdateKey);
}

void QMBackgroundSprite::onUpdate(float) {
    if (m_iFrameCount == 0) return;
    // With three pictures the index runs 0, 1, 2, 0.
    m_iCurrentIndex = m_iCurrentIndex >= m_iFrameCount - 1 ? 0 : m_iCurrentIndex + 1;
    eng::Node* frame = frameAt(m_iCurrentIndex);
    if (auto* sprite = dynamic_cast<eng::Sprite*>(frame))
        COrinSence::onBackgroundTextureShown(sprite->getTexture());
    reorderChild(frame, m_iZCounter);
    ++m_iZCounter;
}

void QMBackgroundSprite::onFinishAction() {
    if (m_iFrameCount == 0 || !m_pAction) return;
    eng::Node* frame = frameAt(m_iCurrentIndex);
    if (auto* sprite = dynamic_cast<eng::Sprite*>(frame))
        COrinSence::onBackgroundTextureShown(sprite->getTexture());
    // The wait lasts at least as long as the action, so the previous picture has time to play its
    // reverse first.
    if (m_pAction->getDuration() > m_fFrameDuration) m_fFrameDuration = m_pAction->getDuration();

    // Each picture plays its own copy: the previous picture may still be playing the reverse.
    std::vector<eng::FiniteTimeAction*> steps{eng::DelayTime::create(m_fFrameDuration), m_pAction->clone(),
                                              eng::CallFunc::create([this] { onFinishAction(); })};
    // The reverse follows the callback, so the next picture's step begins before it.
    if (eng::FiniteTimeAction* reverse = m_pAction->reverse()) steps.push_back(reverse);
    frame->runAction(eng::Sequence::create(steps));

    if (m_iCurrentIndex > 0) {
        eng::Node* previous = frameAt(m_iCurrentIndex - 1);
        // The previous picture drops below the others. With three, z 3, 2, 1 becomes 0, -1, -2
        // after a full round: the same order, three lower.
        reorderChild(previous, previous->getZOrder() - m_iFrameCount);
    } else if (m_bFirstStep) {
        m_bFirstStep = false;
    } else {
        // After wrapping to index 0 the previous picture is the last one.
        eng::Node* last = frameAt(m_iFrameCount - 1);
        reorderChild(last, last->getZOrder() - m_iFrameCount);
    }
    m_iCurrentIndex = m_iCurrentIndex >= m_iFrameCount - 1 ? 0 : m_iCurrentIndex + 1;
}
