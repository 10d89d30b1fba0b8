#pragma once
// A frame animation: frames with their delay units, the seconds one unit lasts, how many
// loops, and whether the sprite's original frame comes back at the end. The frame-animation
// action plays it; a frame's time span is its units × delay per unit, so the whole animation
// lasts total units × delay per unit per loop.
//
// Grid pictures: cell k of a picture divided into columns × rows equal cells lies in row
// k / columns and column k mod columns, counted row by row from the top-left cell.
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <string>
#include <vector>

namespace eng {

class AnimationFrame;
class SpriteFrame;
class Texture2D;

class Animation : public Ref {
  public:
    static Animation* create();
    // One delay unit per frame.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit = 0,
                                             unsigned int loops = 1);
    static Animation* create(const std::vector<AnimationFrame*>& frames, float delayPerUnit,
                             unsigned int loops = 1);
    // Every cell of a grid picture, row by row, each lasting delayUnits.
    static Animation* createWithGrid(Texture2D* texture, int columns, int rows, float delayUnits,
                                     float delayPerUnit, unsigned int loops = 1);
    ~Animation() override;

    // --- Frames ----------------------------------------------------------------------------
    void addFrame(AnimationFrame* frame);
    void addSpriteFrame(SpriteFrame* frame, float delayUnits = 1);
    // The picture's texture from the texture cache, whole; false (and a log line) when it
    // cannot be loaded.
    bool addSpriteFrameWithFile(const std::string& filename);
    void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);
    const std::vector<RefPtr<AnimationFrame>>& getFrames() const { return frames_; }
    std::size_t getFrameCount() const { return frames_.size(); }

    // --- Timing ----------------------------------------------------------------------------
    void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    float getTotalDelayUnits() const { return totalDelayUnits_; }
    // Seconds of one loop.
    float getDuration() const { return totalDelayUnits_ * delayPerUnit_; }
    // 0 is taken as 1; the action repeats loops times.
    void setLoops(unsigned int loops) { loops_ = loops; }
    unsigned int getLoops() const { return loops_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

    Animation* clone() const;

    // --- Grid pictures ---------------------------------------------------------------------
    // The rectangle of cell index for cells of cellSize, columns to a row.
    static Rect gridCellRect(const Size& cellSize, int columns, int index);
    // The cell as a sprite frame; nullptr when the cell lies outside the picture.
    static SpriteFrame* gridSpriteFrame(Texture2D* texture, const Size& cellSize, int columns, int index);
    // All columns × rows cells of the picture, row by row (cell size = picture size / count).
    static std::vector<RefPtr<SpriteFrame>> gridSpriteFrames(Texture2D* texture, int columns, int rows);

  private:
    Animation() = default;

    std::vector<RefPtr<AnimationFrame>> frames_;
    float delayPerUnit_ = 0;
    float totalDelayUnits_ = 0;
    unsigned int loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

}  // namespace eng
