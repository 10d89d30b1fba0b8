#pragma once
// One frame of a frame animation: the sprite frame shown and how long, in delay units of the
// animation (a frame of 2 units lasts twice the animation's delay per unit). User info, when
// set, is a dictionary the frame carries for whoever listens to frame changes.
#include "engine/base/Dictionary.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace eng {

class SpriteFrame;

class AnimationFrame : public Ref {
  public:
    static AnimationFrame* create(SpriteFrame* spriteFrame, float delayUnits, Dictionary* userInfo = nullptr);
    ~AnimationFrame() override;

    SpriteFrame* getSpriteFrame() const { return spriteFrame_.get(); }
    void setSpriteFrame(SpriteFrame* frame);
    float getDelayUnits() const { return delayUnits_; }
    void setDelayUnits(float units) { delayUnits_ = units; }
    Dictionary* getUserInfo() const { return userInfo_.get(); }
    void setUserInfo(Dictionary* info) { userInfo_ = info; }

    AnimationFrame* clone() const;

  private:
    AnimationFrame() = default;
    RefPtr<SpriteFrame> spriteFrame_;
    float delayUnits_ = 1;
    RefPtr<Dictionary> userInfo_;
};

}  // namespace eng
