#include "core/unlock/CCLinkNode.h"

#include "core/services/Layout.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace {
constexpr const char* kTag = "CCLinkNode";

eng::Texture2D* loadPicture(const std::string& filename) {
    eng::Texture2D* texture = eng::TextureCache::getInstance().addImage(filename);
    if (!texture) ENG_LOG_ERROR(kTag, "cannot load picture '%s'", filename.c_str());
    return texture;
}
}  // namespace

CCLinkNode* CCLinkNode::createWithTexture(eng::Texture2D* texture, const eng::Rect& rect) {
    if (!texture) return nullptr;
    auto* node = new CCLinkNode();
    if (!node->initWithTexture(texture, rect, false)) {
        delete node;
        return nullptr;
    }
    node->m_pNormalTexture = texture;
    node->autorelease();
    return node;
}

CCLinkNode::~CCLinkNode() = default;

void CCLinkNode::setClickTextture(const std::string& filename) {
    m_pClickTexture = loadPicture(filename);
}

void CCLinkNode::setErroTextture(const std::string& filename) {
    m_pErrorTexture = loadPicture(filename);
}

eng::Rect CCLinkNode::rect() const {
    const float side = getContentSize().width;
    return eng::Rect(0, 0, side, side);
}

bool CCLinkNode::contaionsTouchLocation(eng::Touch* touch) const {
    return touch && rect().containsPoint(convertToNodeSpaceAR(touch->getLocation()));
}

void CCLinkNode::show(eng::Texture2D* texture) {
    // A picture that did not load leaves the one shown; the state still changes.
    if (!texture) return;
    // Read before the swap and put back after it, so the new picture cannot change the rectangle.
    const eng::Rect shown = getTextureRect();
    setTexture(texture);
    setTextureRect(shown);
}

void CCLinkNode::onClick() {
    show(m_pClickTexture.get());
    m_bSelected = true;
    // The dot's code is part of the user's pattern: the trace names no dot.
    ENG_LOG_DEBUG(kTag, "onClick");
}

void CCLinkNode::reset() {
    show(m_pNormalTexture.get());
    m_bSelected = false;
}

void CCLinkNode::onError() {
    show(m_pErrorTexture.get());
    // The dot still counts as selected, so the layer's next resetSelectedNodes finds it and
    // restores the normal picture.
    m_bSelected = true;
}

eng::Vec2 CCLinkNode::getCenterPoint() const {
    const float s = scale1080And1920R();
    const eng::Vec2 world = getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
    const eng::Size& size = getContentSize();
    // Half of 143 is 71.5: at a scale of 0.5 the centre lies 35.75 right of and above the corner.
    return eng::Vec2(world.x + size.width * 0.5f * s, world.y + size.height * 0.5f * s);
}
