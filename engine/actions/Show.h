#pragma once
// Makes the target visible. Its reverse hides it.
#include "engine/actions/ActionInstant.h"

namespace eng {

class Show : public ActionInstant {
  public:
    static Show* create();
    void update(float time) override;
    Show* clone() const override;
    ActionInstant* reverse() const override;

  private:
    Show() = default;
};

}  // namespace eng
