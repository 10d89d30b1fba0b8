#include "core/unlock/CCOrdinaryLayer.h"

#include "core/services/Layout.h"
#include "core/unlock/CCQMPullUnlock.h"
#include "engine/nodes/Sprite.h"

namespace {
constexpr const char* kBackgroundPicture = "lwp/colorchange.png";
constexpr const char* kHintPicture = "lwp/colormask.png";
constexpr const char* kHandlePicture = "lwp/colorleftflow.png";
constexpr eng::Vec2 kHintPosition{0, -120};
constexpr float kPlacedX = 0.5f, kPlacedY = 0.8f;
}  // namespace

CCOrdinaryLayer* CCOrdinaryLayer::create() {
    auto* layer = new CCOrdinaryLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

CCOrdinaryLayer* CCOrdinaryLayer::createPlaced() {
    CCOrdinaryLayer* layer = create();
    if (!layer) return nullptr;
    layer->setAnchorPoint(eng::Vec2(0, 0));
    layer->setScale(scale1080And1920R());
    layer->setPosition(qmp(kPlacedX, kPlacedY));
    return layer;
}

CCOrdinaryLayer::~CCOrdinaryLayer() = default;

bool CCOrdinaryLayer::init() {
    return eng::Layer::init();
}

void CCOrdinaryLayer::initData() {
    m_pBackground = eng::Sprite::create(kBackgroundPicture);
    if (m_pBackground) addChild(m_pBackground);
    m_pHintSprite = eng::Sprite::create(kHintPicture);
    if (m_pHintSprite) {
        m_pHintSprite->setPosition(kHintPosition);
        addChild(m_pHintSprite.get());
    }
    m_pHandle = CCQMPullUnlock::create(kHandlePicture);
    if (m_pHandle) {
        m_pHandle->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        // The hint has to be made before this point; if its picture failed, the handle gets null
        // and skips the hiding.
        m_pHandle->setHint(m_pHintSprite.get());
        addChild(m_pHandle);
    }
}

void CCOrdinaryLayer::onEnter() {
    eng::Layer::onEnter();
    initData();
}

void CCOrdinaryLayer::onExit() {
    eng::Layer::onExit();
    removeAllChildren(true);
    // The child list kept these two alive, so the plain pointers are cleared with it.
    // m_pHintSprite holds its own reference and stays set until the next initData.
    m_pBackground = nullptr;
    m_pHandle = nullptr;
}
