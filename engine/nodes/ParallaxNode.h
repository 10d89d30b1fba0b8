#pragma once
// Moves each child by a ratio of its own movement: a child with ratio (0.5, 0) follows half
// of every horizontal move and none of the vertical ones, which gives depth to scrolling
// backgrounds. Each child sits at its offset when the parallax node is at the origin.
#include "engine/nodes/Node.h"

#include <vector>

namespace eng {

class ParallaxNode : public Node {
  public:
    static ParallaxNode* create();

    void addChild(Node* child, int zOrder, const Vec2& ratio, const Vec2& offset);
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;

    void visit() override;

  private:
    ParallaxNode() = default;
    using Node::addChild;
    void updateChildPositions();

    struct Entry {
        Node* child;  // observed: the child list holds the reference
        Vec2 ratio;
        Vec2 offset;
    };
    std::vector<Entry> entries_;
    Vec2 lastPosition_{-1e30f, -1e30f};
};

}  // namespace eng
