#pragma once
// The root of what the director shows: a node the size of the window whose position is its
// bottom-left corner.
#include "engine/nodes/Node.h"

namespace eng {

class Scene : public Node {
  public:
    static Scene* create();

  protected:
    Scene() = default;
    bool init() override;
};

}  // namespace eng
