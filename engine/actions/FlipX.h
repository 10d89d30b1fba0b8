#pragma once
// Sets a sprite's horizontal (FlipX) or vertical (FlipY) mirroring; targets that are not
// sprites are left alone. The reverse sets the opposite flag.
#include "engine/actions/ActionInstant.h"

namespace eng {

class FlipX : public ActionInstant {
  public:
    static FlipX* create(bool flip);
    void update(float time) override;
    FlipX* clone() const override;
    FlipX* reverse() const override;

  private:
    explicit FlipX(bool flip) : flip_(flip) {}
    bool flip_;
};

}  // namespace eng
