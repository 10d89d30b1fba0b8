/*
 * Maps names to shared frames, each kept alive by the reference its entry holds until it is
 * removed or replaced.
 */
#include "engine/nodes/SpriteFrameCache.h"

#include "engine/base/Log.h"

namespace eng {

SpriteFrameCache& SpriteFrameCache::getInstance() {
    // Never destroyed: textures are GL objects that must not be freed after the context is gone.
    static SpriteFrameCache* cache = new SpriteFrameCache();
    return *cache;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    ENG_FAIL_COND(frame == nullptr);
    frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    if (it == frames_.end()) {
        ENG_LOG_WARN("eng", "no sprite frame named '%s'", name.c_str());
        return nullptr;
    }
    // The caller gets no reference of its own and must retain the frame to keep it past its
    // removal from the cache.
    return it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // A count of 1 means the cache holds the only reference.
    std::erase_if(frames_, [](const auto& entry) { return entry.second->getReferenceCount() == 1; });
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
}

}  // namespace eng
