#include "core/unlock/CCLinkingLayer.h"

#include "core/services/CHostServices.h"
#include "core/services/Layout.h"
#include "core/unlock/CCLinkNode.h"
#include "core/unlock/CCNumberLayer.h"
#include "core/unlock/CCQMClickSprite.h"
#include "core/unlock/CLine.h"
#include "engine/Director.h"
#include "engine/actions/MoveTo.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace {

constexpr const char* kTag = "CCLinkingLayer";
constexpr const char* kPasswordAction = "getPasswordL";
constexpr const char* kNumberExistsAction = "isNumberExists";
constexpr const char* kRemoveMeKey = "removeMe";

constexpr const char* kNormalPicture = "lwp/point_a.png";
constexpr const char* kLitPicture = "lwp/point_b.png";
constexpr const char* kErrorPicture = "lwp/point_c.png";
constexpr const char* kTopPicture = "lwp/link_top.png";
constexpr const char* kErrorTopPicture = "lwp/link_error.png";
constexpr const char* kSwitchPicture = "lwp/link_bottom.png";

constexpr eng::Vec2 kTopPosition{319.2f, 722};
constexpr eng::Vec2 kSwitchPosition{76, -76};
// The dots fill 2 × 253 + 143 = 649 units each way from the origin; the area reaches below 0 to
// take in the switch button at y −76.
constexpr eng::Rect kTouchArea{0, -300, 760, 1060};
constexpr float kPlacedX = 0.2f, kPlacedY = 0.9f;
constexpr float kPinTargetX = 0.2f, kPinTargetY = 0.8f;
constexpr float kPinStartX = 1.0f;
constexpr int kDrawingRed = 250, kDrawingGreen = 250, kDrawingBlue = 250;
constexpr int kAttemptRed = 200, kAttemptGreen = 0, kAttemptBlue = 0;
// The colour goes to GL as it is, over the premultiplied blend: the line shows in nearly its
// full colour, with a faint glow of what lies beneath.
constexpr float kLineAlpha = 10.0f / 255.0f;

// Node i's code numbers the dots in reading order from the top-left (row 0 is the bottom).
int nodeCode(int i) {
    // Flips the rows and keeps the column: i = 0 gives 0 − 0 + 6 = 6, i = 4 gives 4 − 6 + 6 = 4, i
    // = 7 gives 7 − 12 + 6 = 1.
    return i - 6 * (i / 3) + 6;
}

}  // namespace

CCLinkingLayer* CCLinkingLayer::create() {
    auto* layer = new CCLinkingLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

CCLinkingLayer* CCLinkingLayer::createPlaced() {
    CCLinkingLayer* layer = create();
    if (!layer) return nullptr;
    layer->setAnchorPoint(eng::Vec2(0, 0));
    layer->setPosition(qmp(kPlacedX, kPlacedY));
    layer->setScale(scale1080And1920R());
    return layer;
}

CCLinkingLayer::CCLinkingLayer() = default;

CCLinkingLayer::~CCLinkingLayer() = default;

bool CCLinkingLayer::init() {
    return eng::Layer::init();
}

void CCLinkingLayer::initDrawColor() {
    m_iRed = kDrawingRed;
    m_iGreen = kDrawingGreen;
    m_iBlue = kDrawingBlue;
}

eng::Color3B CCLinkingLayer::getLineColor() const {
    return eng::Color3B{static_cast<uint8_t>(m_iRed), static_cast<uint8_t>(m_iGreen),
                        static_cast<uint8_t>(m_iBlue)};
}

eng::Vec2 CCLinkingLayer::getLinkNodePosition(int i) {
    return eng::Vec2(static_cast<float>(i % 3) * kNodeSpacing, static_cast<float>(i / 3) * kNodeSpacing);
}

eng::Rect CCLinkingLayer::rect() const {
    return kTouchArea;
}

bool CCLinkingLayer::contaionsTouchLocation(eng::Touch* touch) const {
    return touch && rect().containsPoint(convertToNodeSpace(touch->getLocation()));
}

// Runs on each onEnter, so old state is reset before anything is built. When the normal picture is
// missing it stops with the line and the two arrays in place but the sprites, the button and the
// slide action null, which is why the other methods test those.
void CCLinkingLayer::initData() {
    initDrawColor();
    m_bNumberExists = false;
    m_bSwitched = false;
    m_code.clear();
    m_pCurrentLine = CLine::create();
    m_pNodes = eng::Array::create();
    m_pLines = eng::Array::create();
    m_pTopSprite = nullptr;
    m_pErrorSprite = nullptr;
    m_pSwitchButton = nullptr;
    m_pSlideInAction = nullptr;

    eng::Texture2D* texture = eng::TextureCache::getInstance().addImage(kNormalPicture);
    if (!texture) {
        ENG_LOG_ERROR(kTag, "cannot load picture '%s': the pattern has no dots", kNormalPicture);
        return;
    }
    for (int i = 0; i < kNodeCount; ++i) {
        CCLinkNode* node = CCLinkNode::createWithTexture(texture, eng::Rect(0, 0, kNodeSize, kNodeSize));
        // A dot that cannot be made is skipped, so an index into m_pNodes need not equal i; the
        // code set below identifies the dot.
        if (!node) continue;
        node->setClickTextture(kLitPicture);
        node->setErroTextture(kErrorPicture);
        node->setCode(nodeCode(i));
        node->setPosition(getLinkNodePosition(i));
        node->setAnchorPoint(eng::Vec2(0, 0));
        addChild(node, 0);
        m_pNodes->addObject(node);
    }

    m_pTopSprite = eng::Sprite::create(kTopPicture);
    if (m_pTopSprite) {
        m_pTopSprite->setPosition(kTopPosition);
        addChild(m_pTopSprite.get());
        m_pTopSprite->setVisible(true);
    }
    m_pErrorSprite = eng::Sprite::create(kErrorTopPicture);
    if (m_pErrorSprite) {
        m_pErrorSprite->setPosition(kTopPosition);
        addChild(m_pErrorSprite.get());
        m_pErrorSprite->setVisible(false);
    }

    m_bNumberExists = hasNumber();
    m_pSwitchButton = CCQMClickSprite::create(kSwitchPicture);
    if (m_pSwitchButton) {
        m_pSwitchButton->setPosition(kSwitchPosition);
        m_pSwitchButton->setAnchorPoint(eng::Vec2(0, 0));
        m_pSwitchButton->setVisible(m_bNumberExists);
    }
    m_pSlideInAction = eng::MoveTo::create(kSlideInSeconds, qmp(kPinTargetX, kPinTargetY));
    if (m_pSwitchButton) addChild(m_pSwitchButton.get());
}

bool CCLinkingLayer::hasNumber() {
    return CHostServices::runMethodGetBoolean(kNumberExistsAction);
}

void CCLinkingLayer::finish() {
    CHostServices::runMethodGetVoid(CHostServices::kLockScreenFinish);
}

void CCLinkingLayer::Vibrate() {
    CHostServices::runMethodGetVoid(CHostServices::kLockScreenVibrate);
}

bool CCLinkingLayer::codePass() const {
    return m_code.matchesHostCode(kPasswordAction, kTag);
}

// Puts the keypad beside this layer under the same parent, starting at qmp x 1.0 and sliding to
// 0.2 within 0.2 s. This layer is removed one second after the switch, well past the end of the
// slide.
void CCLinkingLayer::addNumberUnlockLayer() {
    CCNumberLayer* pin = CCNumberLayer::createPlaced(qmp(kPinStartX, kPinTargetY));
    if (!pin) return;
    if (getParent()) getParent()->addChild(pin);
    if (m_pSlideInAction) pin->runAction(m_pSlideInAction.get());
    scheduleOnce(
        kRemoveMeKey, [this](float dt) { removeMe(dt); }, kRemoveAfterSeconds);
}

void CCLinkingLayer::removeMe(float) {
    removeFromParent(true);
}

void CCLinkingLayer::onEnter() {
    eng::Layer::onEnter();
    // The dots and line arrays must exist before touches are enabled, since the handlers work on
    // them.
    initData();
    setTouchPriority(0);
    setSwallowsTouches(true);
    setTouchEnabled(true);
}

void CCLinkingLayer::onExit() {
    eng::Layer::onExit();
    // initData adds a new set of children at the next entry; without this the old dots would stay
    // beside them.
    removeAllChildren(true);
    m_code.clear();
    setTouchEnabled(false);
}

CCLinkNode* CCLinkingLayer::getNode(int i) const {
    return m_pNodes ? static_cast<CCLinkNode*>(m_pNodes->objectAtIndex(static_cast<std::size_t>(i)))
                    : nullptr;
}

// Selected dots are skipped, so a finger resting on a dot or crossing it again adds nothing. This
// keeps an attempt to at most nine codes.
CCLinkNode* CCLinkingLayer::hitNode(eng::Touch* touch) const {
    if (!m_pNodes) return nullptr;
    for (const auto& object : *m_pNodes) {
        auto* node = static_cast<CCLinkNode*>(object.get());
        if (!node->isSelected() && node->contaionsTouchLocation(touch)) return node;
    }
    return nullptr;
}

void CCLinkingLayer::enterNode(CCLinkNode* node) {
    // A tenth dot cannot exist (dots are entered once each), but a full code takes no more.
    m_code.append(node->getCode());
    node->onClick();
    Vibrate();
}

void CCLinkingLayer::resetSelectedNodes() {
    if (!m_pNodes) return;
    for (const auto& object : *m_pNodes) {
        auto* node = static_cast<CCLinkNode*>(object.get());
        if (node->isSelected()) node->reset();
    }
}

// Shared by a new touch and a cancelled one. The line colour goes back to 250 per channel because
// onTouchEnded leaves it red. The headings are not changed, so after a mismatch the error heading
// stays up during the next attempt.
void CCLinkingLayer::abandonAttempt() {
    m_code.clear();
    if (m_pCurrentLine) m_pCurrentLine->m_start = m_pCurrentLine->m_end = eng::Vec2(0, 0);
    if (m_pLines) m_pLines->removeAllObjects();
    resetSelectedNodes();
    initDrawColor();
}

bool CCLinkingLayer::onTouchBegan(eng::Touch* touch) {
    if (!contaionsTouchLocation(touch) || m_bSwitched) return false;
    if (m_pSwitchButton && m_bNumberExists && m_pSwitchButton->contaionsTouchLocation(touch)) {
        setVisible(false);
        // From here on the test at the top declines new touches until the layer is removed, so the
        // keypad is not added twice.
        m_bSwitched = true;
        addNumberUnlockLayer();
    }
    // Every touch down starts an attempt afresh: nothing of an earlier, unfinished one counts.
    abandonAttempt();
    if (CCLinkNode* node = hitNode(touch)) {
        enterNode(node);
        m_pCurrentLine->m_start = m_pCurrentLine->m_end = node->getCenterPoint();
    }
    return true;
}

// Entering dot B after dot A stores the segment A–B and moves the start to B, from where the band
// follows the finger. When the touch began off the dots, the first dot entered has no predecessor:
// its own centre becomes the start and a segment of zero length is stored.
void CCLinkingLayer::onTouchMoved(eng::Touch* touch) {
    if (!m_pCurrentLine) return;
    CLine& current = *m_pCurrentLine;
    if (CCLinkNode* node = hitNode(touch)) {
        enterNode(node);
        const eng::Vec2 centre = node->getCenterPoint();
        if (current.m_start.x == 0) current.m_start = centre;
        current.m_end = centre;
        if (CLine* segment = CLine::create()) {
            segment->m_start = current.m_start;
            segment->m_end = current.m_end;
            m_pLines->addObject(segment);
        }
        current.m_start = centre;
    }
    if (current.m_start.x == 0) return;
    // Outside the area the band keeps its last end instead of following the finger away.
    if (!contaionsTouchLocation(touch)) return;
    current.m_end = touch->getLocation();
}

void CCLinkingLayer::onTouchEnded(eng::Touch*) {
    if (!m_pCurrentLine) return;
    // The comparison needs the entered codes, so it comes before m_code is cleared.
    const bool pass = codePass();
    m_pCurrentLine->m_start = m_pCurrentLine->m_end = eng::Vec2(0, 0);
    m_code.clear();
    m_iRed = kAttemptRed;
    m_iGreen = kAttemptGreen;
    m_iBlue = kAttemptBlue;
    if (pass) {
        if (m_pTopSprite) m_pTopSprite->setVisible(true);
        if (m_pErrorSprite) m_pErrorSprite->setVisible(false);
        // Dots and lines are wiped before finish(), so the pattern is no longer on show when the
        // host is called.
        resetSelectedNodes();
        m_pLines->removeAllObjects();
        finish();
        return;
    }
    if (m_pTopSprite) m_pTopSprite->setVisible(false);
    if (m_pErrorSprite) m_pErrorSprite->setVisible(true);
    // Only the dots change picture here; the lines stay in m_pLines and take the red set above
    // until the next touch down calls abandonAttempt.
    for (const auto& object : *m_pNodes) {
        auto* node = static_cast<CCLinkNode*>(object.get());
        if (node->isSelected()) node->onError();
    }
}

void CCLinkingLayer::onTouchCancelled(eng::Touch*) {
    // The system took the touch away: the attempt ends uncompared and leaves nothing behind.
    abandonAttempt();
}

void CCLinkingLayer::visit() {
    // The children go first so that the lines come out on top of the dots. drawLines issues its
    // own GL calls, hence the separate visibility test.
    eng::Layer::visit();
    if (isVisible()) drawLines();
}

void CCLinkingLayer::drawLines() {
    if (!m_pCurrentLine || !m_pLines) return;
    m_vertices.clear();
    // No dot entered yet: the rubber band has no start to draw from.
    if (m_pCurrentLine->m_start.x != 0) {
        m_vertices.push_back(m_pCurrentLine->m_start);
        m_vertices.push_back(m_pCurrentLine->m_end);
    }
    for (const auto& object : *m_pLines) {
        auto* line = static_cast<CLine*>(object.get());
        m_vertices.push_back(line->m_start);
        m_vertices.push_back(line->m_end);
    }
    if (m_vertices.empty()) return;
    eng::GLProgram* program = eng::ShaderCache::getInstance().getProgram(eng::GLProgram::kPositionUColor);
    if (!program) return;
    static_assert(sizeof(eng::Vec2) == 2 * sizeof(float), "line ends are passed as float pairs");
    eng::MeshDraw lines;
    lines.primitive = eng::Primitive::Lines;
    lines.program = program;
    lines.blend = eng::BlendFunc::alphaPremultiplied();
    lines.positions = &m_vertices.front().x;
    lines.vertexCount = m_vertices.size();
    lines.count = m_vertices.size();
    lines.color = eng::Color4F(static_cast<float>(m_iRed) / 255.0f, static_cast<float>(m_iGreen) / 255.0f,
                               static_cast<float>(m_iBlue) / 255.0f, kLineAlpha);
    lines.lineWidth = kLineWidth;
    eng::Renderer::getInstance().drawMesh(lines);
}
