/*
 * Places the node at a start position plus a straight move and a vertical hop, both worked out
 * from the time. Each update first shifts the start by whatever else moved the node since the last
 * one, so startWithTarget must have set both positions.
 */
#include "engine/actions/JumpBy.h"

#include "engine/nodes/Node.h"

#include <cmath>

namespace eng {

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* action = new JumpBy();
    action->initWithDuration(duration, delta, height, jumps);
    action->autorelease();
    return action;
}

bool JumpBy::initWithDuration(float duration, const Vec2& delta, float height, int jumps) {
    ActionInterval::initWithDuration(duration);
    delta_ = delta;
    height_ = height;
    jumps_ = jumps;
    return true;
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startPosition_ = previousPosition_ = target->getPosition();
}

void JumpBy::update(float time) {
    if (!target_) return;
    float hop = 0;
    // With no jumps, or at the end, the hop stays 0 and only the straight move counts.
    if (jumps_ > 0 && time < 1) {
        // Position within the current hop, 0..1; the parabola peaks at the hop's middle.
        double phase = time * static_cast<double>(jumps_);
        phase -= std::floor(phase);
        // The factor 4 makes the peak equal height_: 2 jumps of height 80 at time 0.25 give phase
        // 0.5 and a hop of 4 * 80 * 0.25 = 80.
        hop = static_cast<float>(4 * height_ * phase * (1 - phase));
    }
    Vec2 offset{delta_.x * time, delta_.y * time + hop};
    startPosition_ += target_->getPosition() - previousPosition_;
    Vec2 position = startPosition_ + offset;
    target_->setPosition(position);
    previousPosition_ = position;
}

JumpBy* JumpBy::clone() const {
    return create(duration_, delta_, height_, jumps_);
}

ActionInterval* JumpBy::reverse() const {
    return create(duration_, -delta_, height_, jumps_);
}

}  // namespace eng
