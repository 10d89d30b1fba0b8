#pragma once
// A picture that knows whether a touch lands on it: the pattern unlock's switch button. It
// takes no touches itself; the layer that owns it asks.
#include "engine/base/Geometry.h"
#include "engine/nodes/Sprite.h"

#include <string>

namespace eng {
class Touch;
}

class CCQMClickSprite : public eng::Sprite {
  public:
    // The picture as a sprite (autoreleased); nullptr when it cannot be loaded.
    static CCQMClickSprite* create(const std::string& filename);
    ~CCQMClickSprite() override;

    // (0, 0, content width, content height).
    eng::Rect rect() const;
    // The touch, in anchor-relative node space, lies in rect (edges included).
    bool contaionsTouchLocation(eng::Touch* touch) const;

  protected:
    CCQMClickSprite() = default;
};
