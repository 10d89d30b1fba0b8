/*
 * Tracks one touch through successive position reports, shifting the current position into the
 * previous one before storing the new.
 */
#include "engine/input/Touch.h"

namespace eng {

Touch* Touch::create(int id) {
    auto* touch = new Touch(id);
    touch->autorelease();
    return touch;
}

void Touch::setTouchInfo(const Vec2& viewPoint, const Vec2& glPoint) {
    if (!started_) {
        started_ = true;
        // With previous equal to current, getDelta() is zero after the first report.
        startLocation_ = previousLocation_ = glPoint;
        startLocationInView_ = previousLocationInView_ = viewPoint;
    } else {
        previousLocation_ = location_;
        previousLocationInView_ = locationInView_;
    }
    location_ = glPoint;
    locationInView_ = viewPoint;
}

}  // namespace eng
