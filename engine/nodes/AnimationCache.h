#pragma once
// Animations by name, so a theme builds a frame animation once and every sprite that plays it
// shares the frames. Holds one reference per animation until it is removed or purged.
#include "engine/base/RefPtr.h"

#include <string>
#include <unordered_map>

namespace eng {

class Animation;

class AnimationCache {
  public:
    static AnimationCache& getInstance();

    // Replaces what was stored under the name.
    void addAnimation(Animation* animation, const std::string& name);
    // nullptr when no animation has the name.
    Animation* animationByName(const std::string& name) const;
    void removeAnimationByName(const std::string& name);
    void removeAllAnimations();
    void purge() { removeAllAnimations(); }
    std::size_t animationCount() const { return animations_.size(); }

  private:
    AnimationCache() = default;
    std::unordered_map<std::string, RefPtr<Animation>> animations_;
};

}  // namespace eng
