/*
 * Shows a code's length by swapping one sprite among five preloaded pictures, and shakes it on an
 * error. Creation loads the pictures and builds one shake action, which the node keeps and runs
 * again for each error. The shake's last step calls back into the node, which returns to picture 0
 * through the same path as a normal length change.
 */
#include "core/unlock/CCCodeHintNode.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace {
constexpr const char* kTag = "CCCodeHintNode";
// Left, then right and left twice, then back: the shake ends where it began.
constexpr float kShakeSteps[] = {-30, 60, -60, 60, -60, 30};
}  // namespace

CCCodeHintNode* CCCodeHintNode::create(const std::string& none, const std::string& one,
                                       const std::string& two, const std::string& three,
                                       const std::string& four) {
    eng::TextureCache& cache = eng::TextureCache::getInstance();
    eng::Texture2D* first = cache.addImage(none);
    if (!first) {
        ENG_LOG_ERROR(kTag, "cannot load picture '%s'", none.c_str());
        return nullptr;
    }
    auto* node = new CCCodeHintNode();
    const eng::Size size = first->getContentSize();
    if (!node->initWithTexture(first, eng::Rect(0, 0, size.width, size.height), false)) {
        delete node;
        return nullptr;
    }
    node->m_pTextures[0] = first;
    const std::string* rest[] = {&one, &two, &three, &four};
    // Only the first picture is required; a later one that fails leaves a null slot, and that
    // length keeps the previous picture on screen.
    for (int i = 1; i < kPictureCount; ++i) {
        node->m_pTextures[i] = cache.addImage(*rest[i - 1]);
        if (!node->m_pTextures[i]) ENG_LOG_ERROR(kTag, "cannot load picture '%s'", rest[i - 1]->c_str());
    }
    std::vector<eng::FiniteTimeAction*> steps;
    // Offsets from the start run -30, 30, -30, 30, -30, 0, taking 6 × 0.1 = 0.6 seconds.
    for (float dx : kShakeSteps) steps.push_back(eng::MoveBy::create(kShakeStepSeconds, eng::Vec2(dx, 0)));
    // The cast relies on this action being run only on a CCCodeHintNode.
    steps.push_back(eng::CallFunc::createWithNode(
        [](eng::Node* target) { static_cast<CCCodeHintNode*>(target)->reset(); }));
    node->m_pShakeAction = eng::Sequence::create(steps);
    node->autorelease();
    return node;
}

CCCodeHintNode::~CCCodeHintNode() = default;

eng::Texture2D* CCCodeHintNode::getCodeTexture(int n) const {
    return n >= 0 && n < kPictureCount ? m_pTextures[n].get() : nullptr;
}

void CCCodeHintNode::updateTextureByCodeLen(int n) {
    eng::Texture2D* texture = getCodeTexture(n);
    if (!texture) return;
    setTexture(texture);
    const eng::Size size = texture->getContentSize();
    // The rectangle follows the new texture, since the pictures may differ in size.
    setTextureRect(eng::Rect(0, 0, size.width, size.height));
}

void CCCodeHintNode::onError() {
    // The count below covers every action on the node, so an unrelated one also holds back the
    // shake.
    if (!m_pShakeAction) return;
    // A shake still running goes on: a second one would leave the indicator off its place.
    if (numberOfRunningActions() > 0) return;
    runAction(m_pShakeAction.get());
}

void CCCodeHintNode::reset() {
    updateTextureByCodeLen(0);
}
