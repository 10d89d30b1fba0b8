#include "engine/nodes/ParallaxNode.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace eng {

ParallaxNode* ParallaxNode::create() {
    auto* node = new ParallaxNode();
    node->autorelease();
    return node;
}

void ParallaxNode::addChild(Node* child, int zOrder, const Vec2& ratio, const Vec2& offset) {
    ENG_FAIL_COND(child == nullptr || child->getParent() != nullptr);
    entries_.push_back(Entry{child, ratio, offset});
    Node::addChild(child, zOrder, child->getTag());
    // Placed at once, so a frame drawn before any move already shows the offsets.
    const Vec2& p = position_;
    child->setPosition(Vec2{p.x * ratio.x + offset.x - p.x, p.y * ratio.y + offset.y - p.y});
}

void ParallaxNode::removeChild(Node* child, bool cleanup) {
    std::erase_if(entries_, [child](const Entry& entry) { return entry.child == child; });
    Node::removeChild(child, cleanup);
}

void ParallaxNode::removeAllChildren(bool cleanup) {
    entries_.clear();
    Node::removeAllChildren(cleanup);
}

void ParallaxNode::updateChildPositions() {
    // The children ride along with this node's own transform; shifting them by
    // (ratio - 1) × position leaves them moved by ratio × position on screen.
    const Vec2& p = position_;
    for (const Entry& entry : entries_) {
        entry.child->setPosition(
            Vec2{p.x * entry.ratio.x + entry.offset.x - p.x, p.y * entry.ratio.y + entry.offset.y - p.y});
    }
    lastPosition_ = p;
}

void ParallaxNode::visit() {
    if (!(position_ == lastPosition_)) updateChildPositions();
    Node::visit();
}

}  // namespace eng
