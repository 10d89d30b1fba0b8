#include "core/scene/COrinSence.h"

#include "core/scene/CInfoManager.h"
#include "core/scene/CModifierActionBuilder.h"
#include "core/theme/CBackgroundInfo.h"
#include "core/theme/CDecorationInfo.h"
#include "core/theme/CEffectInfo.h"

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/FileUtils.h"

#include <algorithm>

namespace {

constexpr const char* kTag = "COrinSence";
// Priority of the scene layer among touch handlers: after the clickable sprites (0).
constexpr int kLayerTouchPriority = 1;

eng::RefPtr<eng::Layer>& instanceLayer() {
    static eng::RefPtr<eng::Layer> m_Layer;
    return m_Layer;
}

eng::RefPtr<eng::Dictionary>& decorationObjects() {
    static eng::RefPtr<eng::Dictionary> m_pDicorationObjects;
    return m_pDicorationObjects;
}

}  // namespace

int COrinSence::s_IntLockType = 0;

COrinSence::COrinSence()
    : m_pEffects(eng::Array::create()),
      m_pBackgrounds(eng::Array::create()),
      m_pDecorations(eng::Array::create()),
      m_pLockerXml(CLockerXml::create(false)) {
    // Names of an earlier scene must not reach the clicks of this one.
    decorationObjects() = eng::Dictionary::create();
}

COrinSence::~COrinSence() = default;

COrinSence* COrinSence::create() {
    auto* layer = new COrinSence();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool COrinSence::init() {
    return eng::Layer::init();
}

COrinSence* COrinSence::buildThemeLayer(const std::string& lockerXmlPath, const std::string& themeRoot,
                                        int sceneType, int lockType) {
    COrinSence* layer = create();
    if (!layer) return nullptr;
    if (!layer->GeneralSence(lockerXmlPath, themeRoot)) return nullptr;
    return layer->BuildSence(sceneType, lockType);
}

eng::Layer* COrinSence::getInstanceLayer() {
    return instanceLayer().get();
}

void COrinSence::setInstanceLayer(eng::Layer* layer) {
    instanceLayer() = layer;
}

eng::Dictionary* COrinSence::getDecorationObjects() {
    if (!decorationObjects()) decorationObjects() = eng::Dictionary::create();
    return decorationObjects().get();
}

void COrinSence::useSearchDirectory(const std::string& dir) {
    // Only this directory: a name of one sprite must never find a file of another.
    eng::FileUtils::getInstance().setSearchPaths({dir});
}

bool COrinSence::GeneralSence(const std::string& lockerXmlPath, const std::string& themeRoot) {
    if (lockerXmlPath.empty()) {
        ENG_LOG_ERROR(kTag, "COrinSence::GeneralSence szlockerxml is null");
        return false;
    }
    if (!m_pLockerXml->loadDataFromFile(lockerXmlPath, "")) {
        ENG_LOG_ERROR(kTag, "COrinSence::GeneralSence loadDataFromFile is false");
        return false;
    }
    m_themeRoot = themeRoot;
    m_pLockerXml->loadDiyDataFromFile(themeRoot);
    CInfoManager::shareInfoManager()->setScreenSize(m_pLockerXml->getIntAttribute("width"),
                                                    m_pLockerXml->getIntAttribute("height"));

    bool built = GeneralBakcgrounds(static_cast<CBackgroundInfo*>(m_pLockerXml->getObject("bg")));
    ENG_LOG_DEBUG(kTag, "GeneralBakcgrounds %s, %zu nodes", built ? "true" : "false",
                  m_pBackgrounds->count());
    built = GeneralEffects(static_cast<CEffectInfo*>(m_pLockerXml->getObject("eff")));
    ENG_LOG_DEBUG(kTag, "GeneralEffects %s, %zu nodes", built ? "true" : "false", m_pEffects->count());
    built = GeneralDecorations(static_cast<CDecorationInfo*>(m_pLockerXml->getObject("decorate")));
    ENG_LOG_DEBUG(kTag, "GeneralDecorations %s, %zu nodes", built ? "true" : "false",
                  m_pDecorations->count());
    return true;
}

COrinSence* COrinSence::BuildSence(int sceneType, int lockType) {
    auto* first = static_cast<eng::Node*>(m_pBackgrounds->objectAtIndex(0));
    if (first) addChild(first, 0);
    if (hasTouchEffect() && isRippleTouchEffect()) addRippleTouchEffect(first);
    for (const auto& node : *m_pDecorations) {
        auto* decoration = static_cast<eng::Node*>(node.get());
        addChild(decoration, decoration->getZOrder(), decoration->getTag());
    }
    for (const auto& node : *m_pEffects) {
        auto* effect = static_cast<eng::Node*>(node.get());
        addChild(effect, effect->getZOrder(), effect->getTag());
    }
    if (hasTouchEffect() && !isRippleTouchEffect()) addParticleTouchEffect();
    m_iSceneType = sceneType;
    if (sceneType != kSceneTypeLockScreen) return this;

    s_IntLockType = lockType;
    switch (lockType) {
        case 0:
            addQuelmUnlockLayer();
            break;
        case 1:
            addClockLayer();
            break;
        case 2:
            addClockLayer();
            addLinkUnlockLayer();
            break;
        case 3:
            addClockLayer();
            addNumberUnlockLayer();
            break;
        default:
            ENG_LOG_DEBUG(kTag, "lock type %d has no controls", lockType);
            break;
    }
    return this;
}

eng::FiniteTimeAction* COrinSence::creatModifierFromXmlPath(const std::string& path, eng::Node* target,
                                                            float designWidth, float designHeight) {
    return CModifierActionBuilder::creatModifierFromXmlPath(path, target, designWidth, designHeight);
}

eng::Array* COrinSence::GeneralOutActions(CModifierXml* tree, eng::Node* target, float designWidth,
                                          float designHeight) {
    return CModifierActionBuilder::GeneralOutActions(tree, target, designWidth, designHeight);
}

bool COrinSence::GeneralModifier(const std::string& path, CQMSprite* sprite,
                                 eng::FiniteTimeAction* frameAction, float designWidth, float designHeight) {
    return CModifierActionBuilder::GeneralModifier(path, sprite, frameAction, designWidth, designHeight);
}

void COrinSence::onCallbackSetAnchorPoint(eng::Array* arguments) {
    CModifierActionBuilder::onCallbackSetAnchorPoint(arguments);
}

int COrinSence::FindOutTheMaxValue(int a, int b, int c, int d) {
    return std::max({a, b, c, d});
}

int COrinSence::FindOutTheMinValue(int a, int b, int c, int d) {
    return std::min({a, b, c, d});
}

void COrinSence::update(float dt) {
    eng::Layer::update(dt);
    updateTouchEffect(dt);
}

void COrinSence::onEnter() {
    eng::Layer::onEnter();
    if (!hasTouchEffect()) return;
    eng::TouchDispatcher* dispatcher = eng::Director::getInstance()->getTouchDispatcher();
    dispatcher->removeDelegate(this);
    dispatcher->addTargetedDelegate(this, kLayerTouchPriority, true);
    if (isRippleTouchEffect()) scheduleUpdate();
}

void COrinSence::onExit() {
    eng::Layer::onExit();
    if (hasTouchEffect()) eng::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    // Keeps this layer alive until the end of the function, whatever removal releases.
    eng::RefPtr<COrinSence> self(this);
    // The lock-screen scene is kept and shown again: its layer stays in it.
    if (m_iSceneType != kSceneTypeLockScreen) removeFromParent(true);
    if (instanceLayer().get() == this) instanceLayer() = nullptr;
}

bool COrinSence::onTouchBegan(eng::Touch* touch) {
    return touchEffectBegan(touch);
}

void COrinSence::onTouchMoved(eng::Touch* touch) {
    touchEffectMoved(touch);
}

void COrinSence::onTouchEnded(eng::Touch* touch) {
    touchEffectEnded(touch);
}
