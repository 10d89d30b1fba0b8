#pragma once
// One finger on the screen: its id and where it is, was on the previous event and started, both
// in view coordinates (pixels from the top-left, as the host reports them) and in GL points
// (y up from the bottom, what nodes compare against). The dispatcher keeps one per finger down.
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

class Touch : public Ref {
  public:
    static Touch* create(int id);

    int getId() const { return id_; }

    // GL points.
    const Vec2& getLocation() const { return location_; }
    const Vec2& getPreviousLocation() const { return previousLocation_; }
    const Vec2& getStartLocation() const { return startLocation_; }
    Vec2 getDelta() const { return location_ - previousLocation_; }

    // View coordinates.
    const Vec2& getLocationInView() const { return locationInView_; }
    const Vec2& getPreviousLocationInView() const { return previousLocationInView_; }
    const Vec2& getStartLocationInView() const { return startLocationInView_; }

    // The first call also sets the start (and previous) location; later calls move the
    // current location to previous.
    void setTouchInfo(const Vec2& viewPoint, const Vec2& glPoint);

  private:
    explicit Touch(int id) : id_(id) {}

    int id_;
    bool started_ = false;
    Vec2 location_, previousLocation_, startLocation_;
    Vec2 locationInView_, previousLocationInView_, startLocationInView_;
};

}  // namespace eng
