#pragma once
// Sprite frames by name, shared by whoever builds sprites from names. Purged with the other
// caches when a theme is released.
#include "engine/base/RefPtr.h"
#include "engine/nodes/SpriteFrame.h"

#include <map>
#include <string>

namespace eng {

class SpriteFrameCache {
  public:
    static SpriteFrameCache& getInstance();

    // Replaces a frame of the same name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // nullptr (and a log line) when no frame has that name.
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }
    void removeSpriteFrameByName(const std::string& name);
    // Frames nobody but the cache holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();
    std::size_t size() const { return frames_.size(); }

  private:
    SpriteFrameCache() = default;
    std::map<std::string, RefPtr<SpriteFrame>> frames_;
};

}  // namespace eng
