#include "engine/nodes/AnimationCache.h"

#include "engine/base/Log.h"
#include "engine/nodes/Animation.h"

namespace eng {

AnimationCache& AnimationCache::getInstance() {
    static AnimationCache cache;
    return cache;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    ENG_FAIL_COND(animation == nullptr);
    animations_[name] = animation;
}

Animation* AnimationCache::animationByName(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : it->second.get();
}

void AnimationCache::removeAnimationByName(const std::string& name) {
    animations_.erase(name);
}

void AnimationCache::removeAllAnimations() {
    // Moved out first: releasing an animation must not run while the map is being changed.
    auto old = std::move(animations_);
    animations_.clear();
}

}  // namespace eng
