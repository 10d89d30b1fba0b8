/*
 * Makes a keypad key from a cached picture and swaps it for a lit one while the key is selected.
 * create keeps the first picture as the normal one, and setClickTextture supplies the lit one.
 * onClick and reset both go through show, so a missing picture still changes the selected flag but
 * leaves the drawing as it was.
 */
#include "core/unlock/CCNumberNode.h"

#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace {
constexpr const char* kTag = "CCNumberNode";
}

CCNumberNode* CCNumberNode::create(const std::string& filename) {
    eng::Texture2D* texture = eng::TextureCache::getInstance().addImage(filename);
    if (!texture) {
        ENG_LOG_ERROR(kTag, "cannot load picture '%s'", filename.c_str());
        return nullptr;
    }
    auto* node = new CCNumberNode();
    const eng::Size size = texture->getContentSize();
    if (!node->initWithTexture(texture, eng::Rect(0, 0, size.width, size.height), false)) {
        delete node;
        return nullptr;
    }
    node->m_pNormalTexture = texture;
    node->autorelease();
    return node;
}

CCNumberNode::~CCNumberNode() = default;

void CCNumberNode::setClickTextture(const std::string& filename) {
    // A failed load stores null here, which also drops a lit picture set earlier.
    m_pClickTexture = eng::TextureCache::getInstance().addImage(filename);
    if (!m_pClickTexture) ENG_LOG_ERROR(kTag, "cannot load picture '%s'", filename.c_str());
}

eng::Rect CCNumberNode::rect() const {
    const float side = getContentSize().width;
    return eng::Rect(0, 0, side, side);
}

bool CCNumberNode::contaionsTouchLocation(eng::Touch* touch) const {
    return touch && rect().containsPoint(convertToNodeSpaceAR(touch->getLocation()));
}

void CCNumberNode::show(eng::Texture2D* texture) {
    if (!texture) return;
    // The region is read before the swap and put back after it, so both pictures are drawn through
    // the same rectangle.
    const eng::Rect shown = getTextureRect();
    setTexture(texture);
    setTextureRect(shown);
}

void CCNumberNode::onClick() {
    show(m_pClickTexture.get());
    m_bSelected = true;
    // The key's digit is part of the user's PIN: the trace names no digit.
    ENG_LOG_DEBUG(kTag, "onClick");
}

void CCNumberNode::reset() {
    show(m_pNormalTexture.get());
    m_bSelected = false;
}
