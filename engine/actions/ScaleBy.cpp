/*
 * Borrows the fields and update of ScaleTo, but treats the end values as factors on the scale
 * found at the start.
 */
#include "engine/actions/ScaleBy.h"

#include "engine/base/Log.h"
#include "engine/nodes/Node.h"

namespace eng {

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleBy();
    action->initWithDuration(duration, scaleX, scaleY);
    action->autorelease();
    return action;
}

void ScaleBy::startWithTarget(Node* target) {
    // The base call goes first because it reads the start scales; the deltas it sets are replaced
    // below.
    ScaleTo::startWithTarget(target);
    // Here the end values hold the factors.
    deltaX_ = startScaleX_ * endScaleX_ - startScaleX_;
    // A start of 2 with factor 3 gives a delta of 4, ending at 6.
    deltaY_ = startScaleY_ * endScaleY_ - startScaleY_;
}

ScaleBy* ScaleBy::clone() const {
    return create(duration_, endScaleX_, endScaleY_);
}

ActionInterval* ScaleBy::reverse() const {
    // A zero factor cannot be undone.
    ENG_FAIL_COND_V(endScaleX_ == 0 || endScaleY_ == 0, nullptr);
    return create(duration_, 1 / endScaleX_, 1 / endScaleY_);
}

}  // namespace eng
