/*
 * Builds frame animations from sprite frames, whole pictures or the cells of a grid picture. The
 * ways of adding a frame all end in addFrame, which takes a reference and keeps totalDelayUnits_
 * in step with the list. The grid path runs from gridSpriteFrames through gridSpriteFrame to
 * gridCellRect and gives either the full set of cells or none.
 */
#include "engine/nodes/Animation.h"

#include "engine/base/Log.h"
#include "engine/nodes/AnimationFrame.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

#include <cmath>

namespace eng {

namespace {
constexpr const char* kTag = "Animation";
// A grid of more cells than this is a bad theme value, not an animation.
constexpr long kMaxGridCells = 4096;
// Cell edges may be fractions of a pixel; an edge this close to the picture's still fits.
constexpr float kEdgeTolerance = 0.01f;
}  // namespace

// The animation is returned autoreleased, so a caller that wants to keep it must retain it or
// store it in a RefPtr.
Animation* Animation::create() {
    auto* animation = new Animation();
    animation->autorelease();
    return animation;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
    animation->delayPerUnit_ = delayPerUnit;
    animation->loops_ = loops;
    return animation;
}

Animation* Animation::create(const std::vector<AnimationFrame*>& frames, float delayPerUnit,
                             unsigned int loops) {
    Animation* animation = create();
    for (AnimationFrame* frame : frames) animation->addFrame(frame);
    animation->delayPerUnit_ = delayPerUnit;
    animation->loops_ = loops;
    return animation;
}

// An empty list is how gridSpriteFrames reports failure, so an unusable grid gives nullptr and not
// an animation without frames.
Animation* Animation::createWithGrid(Texture2D* texture, int columns, int rows, float delayUnits,
                                     float delayPerUnit, unsigned int loops) {
    const auto frames = gridSpriteFrames(texture, columns, rows);
    if (frames.empty()) return nullptr;
    Animation* animation = create();
    for (const auto& frame : frames) animation->addSpriteFrame(frame.get(), delayUnits);
    animation->delayPerUnit_ = delayPerUnit;
    animation->loops_ = loops;
    return animation;
}

Animation::~Animation() = default;

// The units are read once, here. Calling setDelayUnits on a frame afterwards leaves the total, and
// so getDuration(), as it was; set the units before adding. A frame added twice is listed and
// counted twice.
void Animation::addFrame(AnimationFrame* frame) {
    ENG_FAIL_COND(frame == nullptr);
    frames_.emplace_back(frame);
    totalDelayUnits_ += frame->getDelayUnits();
}

void Animation::addSpriteFrame(SpriteFrame* frame, float delayUnits) {
    ENG_FAIL_COND(frame == nullptr);
    addFrame(AnimationFrame::create(frame, delayUnits));
}

bool Animation::addSpriteFrameWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance().addImage(filename);
    if (!texture) {
        ENG_LOG_ERROR(kTag, "no animation frame from '%s'", filename.c_str());
        return false;
    }
    addSpriteFrameWithTexture(texture, Rect{Vec2{}, texture->getContentSize()});
    return true;
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
    ENG_FAIL_COND(texture == nullptr);
    addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

// The frames are cloned, so a changed delay in one animation does not reach the other, but both
// share the sprite frames. addFrame sums the total afresh from the units the frames have now.
Animation* Animation::clone() const {
    Animation* copy = create();
    for (const auto& frame : frames_) copy->addFrame(frame->clone());
    copy->delayPerUnit_ = delayPerUnit_;
    copy->loops_ = loops_;
    copy->restoreOriginalFrame_ = restoreOriginalFrame_;
    return copy;
}

// With 4 columns of 32 by 48 cells, index 6 is column 2, row 1, so its origin is (64, 48). There
// is no upper limit on index here; gridSpriteFrame compares the result with the picture.
Rect Animation::gridCellRect(const Size& cellSize, int columns, int index) {
    if (columns <= 0 || index < 0) return Rect{};
    return Rect{static_cast<float>(index % columns) * cellSize.width,
                static_cast<float>(index / columns) * cellSize.height, cellSize.width, cellSize.height};
}

SpriteFrame* Animation::gridSpriteFrame(Texture2D* texture, const Size& cellSize, int columns, int index) {
    ENG_FAIL_COND_V(texture == nullptr, nullptr);
    if (columns <= 0 || index < 0 || cellSize.isEmpty()) {
        ENG_LOG_ERROR(kTag, "no grid cell %d of %d columns of %gx%g", index, columns,
                      static_cast<double>(cellSize.width), static_cast<double>(cellSize.height));
        return nullptr;
    }
    const Rect rect = gridCellRect(cellSize, columns, index);
    const Size& picture = texture->getContentSize();
    // Only the right and bottom edges need checking, as column and row are never negative. The
    // tolerance is for divided sizes: three columns in a width of 100 are 33.33 each, and the last
    // edge may round to just past 100.
    if (rect.origin.x + rect.size.width > picture.width + kEdgeTolerance ||
        rect.origin.y + rect.size.height > picture.height + kEdgeTolerance) {
        ENG_LOG_ERROR(kTag, "grid cell %d lies outside the %gx%g picture", index,
                      static_cast<double>(picture.width), static_cast<double>(picture.height));
        return nullptr;
    }
    return SpriteFrame::createWithTexture(texture, rect);
}

std::vector<RefPtr<SpriteFrame>> Animation::gridSpriteFrames(Texture2D* texture, int columns, int rows) {
    std::vector<RefPtr<SpriteFrame>> frames;
    ENG_FAIL_COND_V(texture == nullptr, frames);
    // 64 by 64 cells is exactly the 4096 allowed; 65 by 64 is refused. The limit also keeps
    // columns * rows in the loop below well within int.
    if (columns <= 0 || rows <= 0 || static_cast<long>(columns) * rows > kMaxGridCells) {
        ENG_LOG_ERROR(kTag, "a grid of %d columns and %d rows is not usable", columns, rows);
        return frames;
    }
    const Size& picture = texture->getContentSize();
    const Size cell{picture.width / static_cast<float>(columns), picture.height / static_cast<float>(rows)};
    for (int k = 0; k < columns * rows; ++k) {
        SpriteFrame* frame = gridSpriteFrame(texture, cell, columns, k);
        // One failed cell discards the whole set, so callers never get a grid with gaps whose
        // indexes no longer match the cells.
        if (!frame) return {};
        frames.emplace_back(frame);
    }
    return frames;
}

}  // namespace eng
