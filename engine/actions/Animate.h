#pragma once
// Plays a frame animation on a sprite: each frame shows for its delay units × the animation's
// delay per unit, the whole run repeated the animation's loop count. With the animation's
// restore flag, the sprite gets the frame it had before back when the action stops. Targets
// that are not sprites are left alone. The reverse plays the frames in the opposite order
// with the same per-frame times.
#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

#include <vector>

namespace eng {

class Animation;
class SpriteFrame;

class Animate : public ActionInterval {
  public:
    // nullptr (and a log line) without an animation or with an animation without frames.
    static Animate* create(Animation* animation);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    Animate* clone() const override;
    Animate* reverse() const override;

    Animation* getAnimation() const { return animation_.get(); }
    // The frame shown last by this action (-1 before the first).
    int getCurrentFrameIndex() const { return currentFrame_; }

  private:
    Animate() = default;
    bool initWithAnimation(Animation* animation);

    RefPtr<Animation> animation_;
    // Start of each frame as a fraction of one loop.
    std::vector<float> starts_;
    unsigned int loops_ = 1;
    int currentFrame_ = -1;
    RefPtr<SpriteFrame> originalFrame_;
};

}  // namespace eng
