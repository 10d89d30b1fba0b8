#pragma once
// A grid effect's drawing side: while active, the target's subtree is rendered into the grid's
// texture (beforeDraw .. afterDraw) and the texture is drawn through a distorted mesh.
// Node::visit calls these; the grid actions own the mesh arithmetic.
#include "engine/base/Ref.h"

namespace eng {

class Node;

class GridBase : public Ref {
  public:
    virtual bool isActive() const = 0;
    // Starts capturing the target's drawing into the grid texture.
    virtual void beforeDraw() = 0;
    // Ends the capture and draws the mesh in the target's parent space.
    virtual void afterDraw(Node* target) = 0;
};

}  // namespace eng
