#include "core/scene/COrinSence.h"

#include "core/scene/CModifierActionBuilder.h"
#include "core/scene/PackagedPictures.h"
#include "core/services/CInfoManager.h"
#include "core/theme/CBackgroundInfo.h"
#include "core/theme/CDecorationInfo.h"
#include "core/theme/CEffectInfo.h"
#include "core/touch/CQMTouchMgr.h"
#include "core/unlock/CLockType.h"
#include "core/unlock/UnlockControls.h"
#include "core/widgets/ClockLayer.h"

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/base/SceneBudget.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/DecodedImageCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <vector>

namespace {

constexpr const char* kTag = "COrinSence";
// Priority of the scene layer among touch handlers: after the clickable sprites (0).
constexpr int kLayerTouchPriority = 1;

eng::RefPtr<eng::Layer>& instanceLayer() {
    static eng::RefPtr<eng::Layer> m_Layer;
    return m_Layer;
}

}  // namespace

int& COrinSence::s_IntLockType = CLockType::s_lastBuilt;

COrinSence::COrinSence()
    : m_pEffects(eng::Array::create()),
      m_pBackgrounds(eng::Array::create()),
      m_pDecorations(eng::Array::create()),
      m_pLockerXml(CLockerXml::create(false)) {}

COrinSence::~COrinSence() {
    releaseQuelmTextOfThisLayer();
}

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
    // Whatever the theme's files say, the scene holds at most what its budget allows.
    eng::SceneBudget::Scope budget;
    // The theme's pictures decode on worker threads while the nodes are made here.
    eng::DecodedImageCache::Scope prefetch(themeRoot);
    eng::FileUtils::RootScope resolvedRoots;
    // Nodes are made with pictures sized from their headers; the pixels follow at the end.
    eng::TextureCache::DeferredUploads uploads;
    COrinSence* layer = create();
    if (!layer) return nullptr;
    if (!layer->GeneralSence(lockerXmlPath, themeRoot)) return nullptr;
    COrinSence* built = layer->BuildSence(sceneType, lockType);
    if (built) built->leaveOutUndecodedPictures(uploads.finish());
    return built;
}

void COrinSence::whenPictureFails(eng::Texture2D* picture, std::function<void()> leaveOut) {
    if (picture && picture->isDeferred()) m_whenPictureFails.emplace_back(picture, std::move(leaveOut));
}

void COrinSence::leaveOutUndecodedPictures(const std::vector<eng::RefPtr<eng::Texture2D>>& failed) {
    const auto hasFailed = [&failed](const eng::Texture2D* texture) {
        return std::any_of(failed.begin(), failed.end(),
                           [texture](const auto& f) { return f.get() == texture; });
    };
    std::vector<std::pair<eng::RefPtr<eng::Texture2D>, std::function<void()>>> said;
    said.swap(m_whenPictureFails);
    for (const auto& [picture, leaveOut] : said)
        if (hasFailed(picture.get())) leaveOut();
    if (failed.empty()) return;
    std::vector<eng::RefPtr<eng::Sprite>> dropped;
    std::vector<eng::Node*> pending(getChildren().begin(), getChildren().end());
    while (!pending.empty()) {
        eng::Node* node = pending.back();
        pending.pop_back();
        auto* sprite = dynamic_cast<eng::Sprite*>(node);
        if (sprite && hasFailed(sprite->getTexture())) {
            dropped.emplace_back(sprite);
            continue;
        }
        pending.insert(pending.end(), node->getChildren().begin(), node->getChildren().end());
    }
    for (const eng::RefPtr<eng::Sprite>& sprite : dropped) {
        ENG_LOG_ERROR(kTag, "#### Error : %s does not decode; its sprite is left out",
                      sprite->getTexture()->getSourceFile().c_str());
        for (eng::Dictionary* names : {m_names.decorations(), m_names.compositeParts()}) {
            std::vector<std::string> keys;
            for (const eng::Dictionary::Entry& entry : *names)
                if (!entry.integerKey && entry.value.get() == sprite.get()) keys.push_back(entry.textKey);
            for (const std::string& key : keys) names->removeObjectForKey(key);
        }
        for (eng::Array* nodes : {m_pBackgrounds.get(), m_pDecorations.get(), m_pEffects.get()})
            nodes->removeObject(sprite.get());
        sprite->removeFromParent();
    }
}

eng::Layer* COrinSence::getInstanceLayer() {
    return instanceLayer().get();
}

void COrinSence::setInstanceLayer(eng::Layer* layer) {
    instanceLayer() = layer;
}

eng::Dictionary* COrinSence::getDecorationObjects() {
    return CSpriteNames::activeDecorations();
}

eng::Dictionary* COrinSence::getCompositeParts() {
    return CSpriteNames::activeCompositeParts();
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
    CInfoManager::shareInfoManager()->setScreenSize(m_pLockerXml->getIntAttribute(attr::Locker("width")),
                                                    m_pLockerXml->getIntAttribute(attr::Locker("height")));
    // The labels' packaged masks decode on the workers while the backgrounds and sprites are made.
    QM::prefetchLabelPictures(static_cast<CDecorationInfo*>(m_pLockerXml->getObject("decorate")), themeRoot);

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
    // The unlock controls' packaged pictures decode on the workers while the layer is assembled.
    if (sceneType == kSceneTypeLockScreen) QM::prefetchUnlockPictures(lockType);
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
    // The controls are the system's own: however much the theme spent, they are built whole.
    eng::SceneBudget::Pause controls;
    switch (lockType) {
        case CLockType::kSlide:
            addQuelmUnlockLayer();
            break;
        case CLockType::kClockOnly:
            addClockLayer();
            break;
        case CLockType::kPattern:
            addClockLayer();
            addLinkUnlockLayer();
            break;
        case CLockType::kPin:
            addClockLayer();
            addNumberUnlockLayer();
            break;
        default:
            ENG_LOG_DEBUG(kTag, "lock type %d has no controls", lockType);
            break;
    }
    return this;
}

// The controls are the unlock and widget folders' own; the layer is where they go.
void COrinSence::addQuelmUnlockLayer() {
    QM::addQuelmUnlockLayer(this);
}

void COrinSence::addClockLayer() {
    QM::addClockLayer(this);
}

void COrinSence::addLinkUnlockLayer() {
    QM::addLinkUnlockLayer(this);
}

void COrinSence::addNumberUnlockLayer() {
    QM::addNumberUnlockLayer(this);
}

void COrinSence::addOrdinaryUnlockLayer() {
    QM::addOrdinaryUnlockLayer(this);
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
    // The taps that follow are this scene's.
    m_names.activate();
    if (!hasTouchEffect()) return;
    eng::TouchDispatcher* dispatcher = eng::Director::getInstance()->getTouchDispatcher();
    dispatcher->removeDelegate(this);
    dispatcher->addTargetedDelegate(this, kLayerTouchPriority, true);
    if (isRippleTouchEffect()) scheduleUpdate();
}

void COrinSence::onExit() {
    eng::Layer::onExit();
    if (hasTouchEffect()) eng::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    // The lock-screen scene is kept and shown again, and a scene covered by a pushed one (the
    // wallpaper under the lock screen) comes back when that one is popped: both keep their layer.
    if (m_iSceneType == kSceneTypeLockScreen || isCoveredOnTheSceneStack()) return;
    // Keeps this layer alive until the end of the function, whatever removal releases.
    eng::RefPtr<COrinSence> self(this);
    releaseTouchEffectOfThisLayer();
    removeFromParent(true);
    if (instanceLayer().get() == this) instanceLayer() = nullptr;
}

void COrinSence::releaseTouchEffectOfThisLayer() {
    CQMTouchMgr* manager = CQMTouchMgr::getInstance();
    eng::Node* effect = manager->getCurrentEffect();
    if (!effect || effect->getParent() != this) return;
    // Another layer cannot take a node this one still holds, and once this layer is gone the
    // effect would keep its pictures (the ripple shows this theme's background) for a later
    // scene to show: the next theme starts without a touch effect, as after a purge.
    CQMTouchMgr::release();
}

bool COrinSence::isCoveredOnTheSceneStack() const {
    const eng::Node* scene = getParent();
    if (!scene) return false;
    while (scene->getParent()) scene = scene->getParent();
    const auto& stack = eng::Director::getInstance()->getSceneStack();
    // The top of the stack leaving is a replacement, a pop or a reset: the scene is done.
    for (std::size_t i = 0; i + 1 < stack.size(); ++i)
        if (static_cast<const eng::Node*>(stack[i].get()) == scene) return true;
    return false;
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
