#pragma once
// Makes the target invisible. Its reverse shows it.
#include "engine/actions/ActionInstant.h"

namespace eng {

class Hide : public ActionInstant {
  public:
    static Hide* create();
    void update(float time) override;
    Hide* clone() const override;
    ActionInstant* reverse() const override;

  private:
    Hide() = default;
};

}  // namespace eng
