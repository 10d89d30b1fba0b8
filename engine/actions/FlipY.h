#pragma once
// Sets a sprite's horizontal (FlipX) or vertical (FlipY) mirroring; targets that are not
// sprites are left alone. The reverse sets the opposite flag.
#include "engine/actions/ActionInstant.h"

namespace eng {

class FlipY : public ActionInstant {
  public:
    static FlipY* create(bool flip);
    void update(float time) override;
    FlipY* clone() const override;
    FlipY* reverse() const override;

  private:
    explicit FlipY(bool flip) : flip_(flip) {}
    bool flip_;
};

}  // namespace eng
