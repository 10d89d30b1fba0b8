#include "core/unlock/CCNumberLayer.h"

#include "core/services/CHostServices.h"
#include "core/services/Layout.h"
#include "core/unlock/CCCancelNode.h"
#include "core/unlock/CCCodeHintNode.h"
#include "core/unlock/CCLinkingLayer.h"
#include "core/unlock/CCNumberNode.h"
#include "core/unlock/CLockType.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Sprite.h"

#include <cstdio>

namespace {

constexpr const char* kTag = "CCNumberLayer";
constexpr const char* kPasswordAction = "getPasswordN";
constexpr const char* kUnlockKey = "unlock";

constexpr const char* kKeyPrefix = "lwp/num_";
constexpr const char* kLitKeyPrefix = "lwp/num_c";
constexpr const char* kHintPicture = "lwp/node_number_hint.png";
constexpr const char* kDeletePicture = "lwp/img_del.png";
constexpr const char* kCodeHintPictures[] = {"lwp/img_codehint.png", "lwp/img_codehint1.png",
                                             "lwp/img_codehint2.png", "lwp/img_codehint3.png",
                                             "lwp/img_codehint4.png"};

constexpr eng::Rect kTouchArea{0, -190, 700, 890};
constexpr eng::Vec2 kHintPosition{322, 728};
constexpr eng::Vec2 kCodeHintPosition{322, 805};
// Key 0 stands below key 8; the delete key to its right, lower by a quarter of key 0's depth.
constexpr double kZeroKeyDrop = 243.2;
constexpr double kDeleteKeyShift = 258.4;
constexpr double kDeleteKeyDepth = 0.75;
constexpr int kIndexOfKeyEight = 7;

// Digit 7 gives "lwp/num_7.png" with the plain prefix and "lwp/num_c7.png" with the lit one.
std::string keyPicture(const char* prefix, int digit) {
    char name[64];
    std::snprintf(name, sizeof name, "%s%d%s", prefix, digit, ".png");
    return name;
}

}  // namespace

CCNumberLayer* CCNumberLayer::create() {
    auto* layer = new CCNumberLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

CCNumberLayer* CCNumberLayer::createPlaced(const eng::Vec2& position) {
    CCNumberLayer* layer = create();
    if (!layer) return nullptr;
    layer->setAnchorPoint(eng::Vec2(0, 0));
    layer->setPosition(position);
    layer->setScale(scale1080And1920R());
    return layer;
}

CCNumberLayer::~CCNumberLayer() = default;

bool CCNumberLayer::init() {
    return eng::Layer::init();
}

eng::Vec2 CCNumberLayer::getLinkNodePosition(int i) {
    // Rows count down from the top, as on a phone: key 1 (i = 0) is at (0, 466), key 8 (i = 7) at
    // (233, 0).
    return eng::Vec2(static_cast<float>(i % 3) * kKeySpacing, static_cast<float>(2 - i / 3) * kKeySpacing);
}

eng::Rect CCNumberLayer::rect() const {
    return kTouchArea;
}

bool CCNumberLayer::contaionsTouchLocation(eng::Touch* touch) const {
    return touch && rect().containsPoint(convertToNodeSpace(touch->getLocation()));
}

void CCNumberLayer::initData() {
    m_pKeys = eng::Array::create();
    m_code.clear();
    m_bLocked = false;
    m_pHintSprite = nullptr;
    m_pCodeHint = nullptr;
    m_pDeleteKey = nullptr;

    // Keys 1-9. A key that cannot be made is left out, so m_pKeys has to be searched by code, as
    // getKeyForDigit does, not indexed by digit.
    for (int i = 0; i < kKeyCount - 1; ++i) {
        const int digit = i + 1;
        CCNumberNode* key = CCNumberNode::create(keyPicture(kKeyPrefix, digit));
        if (!key) continue;
        key->setCode(digit);
        key->setClickTextture(keyPicture(kLitKeyPrefix, digit));
        key->setPosition(getLinkNodePosition(i));
        key->setAnchorPoint(eng::Vec2(0, 0));
        addChild(key, 0);
        m_pKeys->addObject(key);
    }
    // Key 0 and the delete key are placed from key 8's place even when a picture is missing.
    const eng::Vec2 eight = getLinkNodePosition(kIndexOfKeyEight);
    // With key 8 at (233, 0), key 0 lands at (233, −243.2) and the delete key at (233 + 258.4,
    // −243.2 × 0.75) = (491.4, −182.4).
    const eng::Vec2 zero(eight.x, static_cast<float>(static_cast<double>(eight.y) - kZeroKeyDrop));
    if (CCNumberNode* key = CCNumberNode::create(keyPicture(kKeyPrefix, 0))) {
        key->setCode(0);
        key->setClickTextture(keyPicture(kLitKeyPrefix, 0));
        key->setPosition(zero);
        key->setAnchorPoint(eng::Vec2(0, 0));
        addChild(key, 0);
        m_pKeys->addObject(key);
    }

    m_pHintSprite = eng::Sprite::create(kHintPicture);
    if (m_pHintSprite) {
        m_pHintSprite->setPosition(kHintPosition);
        addChild(m_pHintSprite.get());
    }

    m_pDeleteKey = CCCancelNode::create(kDeletePicture);
    if (m_pDeleteKey) {
        m_pDeleteKey->setPosition(
            eng::Vec2(static_cast<float>(static_cast<double>(zero.x) + kDeleteKeyShift),
                      static_cast<float>(static_cast<double>(zero.y) * kDeleteKeyDepth)));
        m_pDeleteKey->setAnchorPoint(eng::Vec2(0, 0));
        addChild(m_pDeleteKey.get(), 0);
    }

    m_pCodeHint = CCCodeHintNode::create(kCodeHintPictures[0], kCodeHintPictures[1], kCodeHintPictures[2],
                                         kCodeHintPictures[3], kCodeHintPictures[4]);
    if (m_pCodeHint) {
        m_pCodeHint->setPosition(kCodeHintPosition);
        addChild(m_pCodeHint.get(), 0);
    }
}

int CCNumberLayer::codePass() const {
    if (getCodeLen() < kMinCheckDigits) return kCodeTooShort;
    return m_code.matchesHostCode(kPasswordAction, kTag) ? kCodeMatch : kCodeMismatch;
}

void CCNumberLayer::Vibrate() {
    CHostServices::runMethodGetVoid(CHostServices::kLockScreenVibrate);
}

void CCNumberLayer::unlock(float) {
    m_bLocked = false;
}

void CCNumberLayer::addLinkUnlockLayer() {
    CCLinkingLayer* pattern = CCLinkingLayer::createPlaced();
    if (pattern && getParent()) getParent()->addChild(pattern);
}

void CCNumberLayer::finish() {
    // The pattern layer takes this layer's place for the next time before the host unlocks.
    eng::RefPtr<CCNumberLayer> keepAlive(this);
    if (CLockType::s_lastBuilt == CLockType::kPattern) {
        addLinkUnlockLayer();
        removeFromParent(true);
    }
    CHostServices::runMethodGetVoid(CHostServices::kLockScreenFinish);
}

void CCNumberLayer::onEnter() {
    eng::Layer::onEnter();
    initData();
    setTouchPriority(0);
    setSwallowsTouches(true);
    setTouchEnabled(true);
}

void CCNumberLayer::onExit() {
    eng::Layer::onExit();
    removeAllChildren(true);
    // Cleared on leaving, not just at the next initData, so a half-entered PIN is not held while
    // the layer is off the scene.
    m_code.clear();
    setTouchEnabled(false);
}

CCNumberNode* CCNumberLayer::getKeyForDigit(int digit) const {
    if (!m_pKeys) return nullptr;
    for (const auto& object : *m_pKeys) {
        auto* key = static_cast<CCNumberNode*>(object.get());
        if (key->getCode() == digit) return key;
    }
    return nullptr;
}

void CCNumberLayer::resetSelectedKeys() {
    if (!m_pKeys) return;
    for (const auto& object : *m_pKeys) {
        auto* key = static_cast<CCNumberNode*>(object.get());
        if (key->isSelected()) key->reset();
    }
}

bool CCNumberLayer::onTouchBegan(eng::Touch* touch) {
    if (!contaionsTouchLocation(touch) || m_bLocked) return false;
    // removeLast runs only once the hit test has passed, and its result decides whether the
    // indicator and the vibration follow.
    if (m_pDeleteKey && m_pDeleteKey->contaionsTouchLocation(touch) && m_code.removeLast()) {
        if (m_pCodeHint) m_pCodeHint->updateTextureByCodeLen(getCodeLen());
        Vibrate();
    }
    if (m_pKeys) {
        for (const auto& object : *m_pKeys) {
            auto* key = static_cast<CCNumberNode*>(object.get());
            if (!key->contaionsTouchLocation(touch)) continue;
            // The key lights up and vibrates whatever append did with the digit; the indicator is
            // fed from the code's actual length, so it shows what was really taken.
            m_code.append(key->getCode());
            key->onClick();
            if (m_pCodeHint) m_pCodeHint->updateTextureByCodeLen(getCodeLen());
            Vibrate();
            // One touch enters at most one digit.
            break;
        }
    }
    return true;
}

// The digit is settled at touch down: sliding onto another key enters nothing.
void CCNumberLayer::onTouchMoved(eng::Touch*) {}

// After 1, 2 and 3 codePass gives kCodeTooShort, so the default case puts the key lights out and
// keeps the digits; the release after a fourth digit brings the first comparison.
void CCNumberLayer::onTouchEnded(eng::Touch*) {
    switch (codePass()) {
        case kCodeMatch:
            // Code, keys and indicator are reset before finish(), which may remove this layer.
            m_code.clear();
            if (m_pKeys) {
                for (const auto& object : *m_pKeys) static_cast<CCNumberNode*>(object.get())->reset();
            }
            if (m_pCodeHint) m_pCodeHint->reset();
            finish();
            break;
        case kCodeMismatch:
            m_code.clear();
            resetSelectedKeys();
            // onTouchBegan declines touches from here until unlock runs 0.7 s later. The digits
            // are already gone, so the next attempt starts from none; if the layer leaves the
            // scene first, the next initData lifts the lock as well.
            lock();
            if (m_pCodeHint) m_pCodeHint->onError();
            scheduleOnce(
                kUnlockKey, [this](float dt) { unlock(dt); }, kLockSeconds);
            break;
        default:
            resetSelectedKeys();
            break;
    }
}

void CCNumberLayer::onTouchCancelled(eng::Touch*) {
    // The system took the touch away: the digits entered so far are dropped, not kept for the
    // next attempt.
    m_code.clear();
    resetSelectedKeys();
    if (m_pCodeHint) m_pCodeHint->reset();
}
