/*
 * Makes a sprite answer taps in one of two ways. A sprite with a mission text runs its commands,
 * which show, hide or change named parts or call the host; otherwise the tap plays the next item
 * of its click list, which can set off a linked sprite as well. When a played action ends, the
 * sprite's running actions are stopped and its initializing actions start again. Touch
 * registration follows both the touchable flag and the stage, so a sprite that leaves and returns
 * keeps its setting.
 */
#include "core/widgets/CQMSprite.h"

#include "core/services/CHostServices.h"
#include "core/services/Layout.h"
#include "core/widgets/CQMAnimationNode.h"
#include "core/widgets/CSpriteNames.h"

#include "engine/Director.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/render/TextureCache.h"

#include <cstdlib>
#include <ctime>

namespace {

constexpr const char* kTag = "CQMSprite";
// A mission needs more than this many characters ("A=SHOW" is the shortest that means something).
constexpr std::size_t kMinMissionLength = 5;
constexpr int kSpriteTouchPriority = 0;

void callHost(const std::string& action, const std::string& argument) {
    CHostServices::runInsideMethodGetVoid(action, {argument});
}

CQMSprite::HostCall& hostCall() {
    // One hook serves every sprite. As a local static it is set up on first use, whatever the
    // order in which other statics are initialised.
    static CQMSprite::HostCall hook = callHost;
    return hook;
}

template <typename T>
T* initialised(T* sprite) {
    // Called only after initWithTexture has succeeded; until then the sprite is in no autorelease
    // pool and the creators can delete it directly on failure.
    sprite->initSprite();
    sprite->autorelease();
    return sprite;
}

}  // namespace

CQMSprite* CQMSprite::create(const std::string& filename) {
    // The picture straight from the cache: a sprite made only to look at it would be a node of
    // the theme's budget that never reaches the scene.
    eng::Texture2D* texture = eng::TextureCache::getInstance().addImage(filename);
    if (!texture) {
        ENG_LOG_ERROR("eng", "Sprite: cannot load picture '%s'", filename.c_str());
        return nullptr;
    }
    auto* sprite = new CQMSprite();
    if (!sprite->initWithTexture(texture, eng::Rect{eng::Vec2{}, texture->getContentSize()}, false)) {
        delete sprite;
        return nullptr;
    }
    return initialised(sprite);
}

CQMSprite* CQMSprite::createWithSpriteFrame(eng::SpriteFrame* frame) {
    if (!frame) return nullptr;
    auto* sprite = new CQMSprite();
    if (!sprite->initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) {
        delete sprite;
        return nullptr;
    }
    sprite->setSpriteFrame(frame);
    return initialised(sprite);
}

CQMSprite::~CQMSprite() {
    // The dispatcher keeps a plain pointer: a sprite that dies registered must leave it.
    if (m_bRegistered) eng::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}

void CQMSprite::initSprite() {
    // New sprites take no taps until someone calls setTouchable(true).
    setTouchable(false);
    m_iClickCounter = 0;
    m_pInitializingAction = nullptr;
    m_pInitializingFrameAction = nullptr;
    m_pMission = nullptr;
}

eng::Rect CQMSprite::rect() const {
    const eng::Size& size = getContentSize();
    const eng::Vec2& anchor = getAnchorPoint();
    // The touch point is measured from the anchor, so the rectangle is shifted by it: a 100 by 40
    // sprite anchored at (0.5, 0.5) spans -50 to 50 and -20 to 20.
    return eng::Rect{-size.width * anchor.x, -size.height * anchor.y, size.width, size.height};
}

bool CQMSprite::contaionsTouchLocation(eng::Touch* touch) const {
    if (!touch) return false;
    const eng::Vec2 point = convertToNodeSpaceAR(touch->getLocation());
    const eng::Rect r = rect();
    return point.x >= r.origin.x && point.x <= r.origin.x + r.size.width && point.y >= r.origin.y &&
           point.y <= r.origin.y + r.size.height;
}

void CQMSprite::setTouchable(bool touchable) {
    // Registered once at most, whatever the number of calls.
    setRegistered(false);
    // The flag is the lasting wish and m_bRegistered the present state; onExit clears only the
    // latter, so onEnter can restore the registration from the flag.
    m_bTouchable = touchable;
    setRegistered(touchable);
}

void CQMSprite::setRegistered(bool registered) {
    // Skipping unchanged states keeps each add paired with exactly one remove.
    if (registered == m_bRegistered) return;
    eng::TouchDispatcher* dispatcher = eng::Director::getInstance()->getTouchDispatcher();
    if (registered)
        dispatcher->addTargetedDelegate(this, kSpriteTouchPriority, true);
    else
        dispatcher->removeDelegate(this);
    m_bRegistered = registered;
}

bool CQMSprite::onTouchBegan(eng::Touch* touch) {
    // A sprite of a scene that is not on stage (built but never shown) takes no taps.
    if (!isRunning() || !contaionsTouchLocation(touch)) return false;
    // A usable mission takes precedence over the click list. Either way the work happens on the
    // press, and the touch is claimed even if nothing plays.
    if (hadMission()) {
        doInsideClickEvent();
    } else {
        doOutsideClickEvent();
    }
    return true;
}

void CQMSprite::onEnter() {
    eng::Sprite::onEnter();
    setRegistered(m_bTouchable);
}

void CQMSprite::onExit() {
    eng::Sprite::onExit();
    // Still touchable: it answers taps again when it comes back on stage.
    setRegistered(false);
}

void CQMSprite::setMission(const std::string& mission) {
    m_pMission = eng::String::create(mission);
}

bool CQMSprite::hadMission() const {
    return m_pMission && m_pMission->getString().size() > kMinMissionLength;
}

void CQMSprite::doInsideClickEvent() {
    if (!m_pMission) return;
    // The split works on copies: the stored mission stays as it is.
    eng::RefPtr<eng::Array> items = splitByChar(m_pMission->getString(), ",");
    // "A=SHOW,B=HIDE" gives two items, each split into a part name and a value and run in order.
    // An item with fewer than two pieces is skipped, and pieces after the second are ignored.
    for (const auto& item : *items) {
        eng::RefPtr<eng::Array> parts = splitByChar(static_cast<eng::String*>(item.get())->getString(), "=");
        if (parts->count() < 2) continue;
        doOnClick(static_cast<eng::String*>(parts->objectAtIndex(0)),
                  static_cast<eng::String*>(parts->objectAtIndex(1)));
    }
}

void CQMSprite::doOnClick(eng::String* command, eng::String* argument) {
    if (!command || !argument) return;
    const std::string& name = command->getString();
    const std::string& value = argument->getString();
    // GOTO is a reserved command, tested before the lookup, so a part of that name cannot be
    // reached by a mission.
    if (name == "GOTO") {
        ENG_LOG_DEBUG(kTag, "GOTO %s", value.c_str());
        if (hostCall()) hostCall()("GOTO", value);
        return;
    }
    auto* part = dynamic_cast<eng::Node*>(CSpriteNames::activeCompositeParts()->objectForKey(name));
    // An unknown name is ignored, as is a value other than the three below.
    if (!part) return;
    if (value == "SHOW") {
        part->setVisible(true);
    } else if (value == "HIDE") {
        part->setVisible(false);
    } else if (value == "RANDOM") {
        auto* sprite = dynamic_cast<CQMSprite*>(part);
        // The empty check also protects the modulo below from a zero divisor.
        if (!sprite || !sprite->getFrameList() || sprite->getFrameList()->empty()) return;
        std::srand(static_cast<unsigned int>(std::time(nullptr)));
        const std::size_t index = static_cast<std::size_t>(std::rand()) % sprite->getFrameList()->count();
        auto* frame = static_cast<eng::SpriteFrame*>(sprite->getFrameList()->objectAtIndex(index));
        // Only the rectangle changes, not the texture, so the listed frames must lie in the
        // texture the sprite already shows.
        sprite->setTextureRect(frame->getRect());
    }
}

void CQMSprite::setClickEventArray(eng::Array* events) {
    // The click counter is kept. If it is past the end of a shorter new list, the next click wraps
    // it to 0.
    m_pClickEvents = events;
}

void CQMSprite::doOutsideClickEvent() {
    const std::size_t count = m_pClickEvents ? m_pClickEvents->count() : 0;
    if (count == 0) return;
    if (static_cast<std::size_t>(m_iClickCounter) >= count) m_iClickCounter = 0;
    auto* item = static_cast<CQMAnimationNode*>(m_pClickEvents->objectAtIndex(m_iClickCounter));
    // A "link" item plays only when another sprite's link reaches it. A direct tap does nothing
    // and leaves the counter alone, so the item stays next in turn.
    if (item->getTriggerModel()->getString() == "link") return;
    doClickEvent();
}

void CQMSprite::doClickEvent() {
    // The list is checked again because linked sprites call this method directly, without passing
    // through doOutsideClickEvent.
    const std::size_t count = m_pClickEvents ? m_pClickEvents->count() : 0;
    // A link chain that comes back to a sprite already playing ends there.
    if (count == 0 || m_bInClick) return;
    // If A links to B and B back to A, the second call on A returns at the check above, and each
    // sprite plays once.
    m_bInClick = true;
    // These references keep the sprite and its item alive until the method ends, even if the
    // linked click or a stopped action drops the others.
    eng::RefPtr<CQMSprite> self(this);
    if (static_cast<std::size_t>(m_iClickCounter) >= count) m_iClickCounter = 0;
    eng::RefPtr<CQMAnimationNode> item =
        static_cast<CQMAnimationNode*>(m_pClickEvents->objectAtIndex(m_iClickCounter));
    if (item->getStopModifier()->boolValue()) stopAllActions();
    const std::string& link = item->getLinkName()->getString();
    if (!link.empty()) {
        if (auto* linked = dynamic_cast<CQMSprite*>(CSpriteNames::activeDecorations()->objectForKey(link)))
            linked->doClickEvent();
    }
    // Each play runs its own copy: a tap while the previous copy still runs must not restart it.
    auto finish = [this] { onClickEventModifierFinish(); };
    if (!item->isNormalActionNULL())
        runAction(eng::Sequence::create(item->getNormalAction()->clone(), eng::CallFunc::create(finish)));
    if (!item->isFrameActionNULL())
        runAction(eng::Sequence::create(item->getFrameAction()->clone(), eng::CallFunc::create(finish)));
    // Items take turns: with three of them, clicks play 0, 1 and 2, then the counter stands at 3
    // and the next click wraps it to 0. An item without actions uses up its turn too.
    ++m_iClickCounter;
    m_bInClick = false;
}

void CQMSprite::onClickEventModifierFinish() {
    // This also ends the other copy started by the same click, if it still runs. The initializing
    // actions are run as the same objects each time, not as copies, so they must be stopped before
    // they are started again.
    stopAllActions();
    if (m_pInitializingAction) runAction(m_pInitializingAction.get());
    if (m_pInitializingFrameAction) runAction(m_pInitializingFrameAction.get());
}

void CQMSprite::setInitializingAction(eng::Action* action) {
    // Only stored: it is not started here but when a click action finishes.
    m_pInitializingAction = action;
}

void CQMSprite::setInitializingFrameAction(eng::Action* action) {
    m_pInitializingFrameAction = action;
}

void CQMSprite::setFrameList(eng::Array* frames) {
    // The RANDOM command casts the entries without a check, so the array must hold sprite frames
    // only.
    m_pFrameList = frames;
}

void CQMSprite::setHostCallHook(HostCall hook) {
    // Replaces the call for all sprites at once; an empty hook restores the real host call.
    hostCall() = hook ? hook : callHost;
}
