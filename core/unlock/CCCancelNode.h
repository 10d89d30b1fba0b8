#pragma once
// The PIN keypad's delete key: a picture hit-tested as a square of its width.
#include "engine/base/Geometry.h"
#include "engine/nodes/Sprite.h"

#include <string>

namespace eng {
class Touch;
}

class CCCancelNode : public eng::Sprite {
  public:
    // The key from its picture (autoreleased); nullptr when it cannot be loaded.
    static CCCancelNode* create(const std::string& filename);
    ~CCCancelNode() override;

    eng::Rect rect() const;
    bool contaionsTouchLocation(eng::Touch* touch) const;

  protected:
    CCCancelNode() = default;
};
