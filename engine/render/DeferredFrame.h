#pragma once
// One frame into a target that keeps its pixels from frame to frame (the wallpaper's export
// texture, the headless view, a surface that preserves its buffer), held back until the frame's
// damage is known and then drawn scissored to it: the same passes in the same order, each draw
// only where it meets a damaged rectangle, so the pixels outside keep last frame's values, which
// the frame would have drawn again.
//
// The frame target is where the frame's first clear goes; passes into other targets (grid
// captures, render textures) are drawn whole, and their textures count as changed content for
// the draws that sample them. Every draw into the frame target leaves a footprint per quad or
// mesh for the damage tracker. When the device is needed in the middle of a frame (a texture
// upload, a read), what is held is drawn whole at once and the rest of the frame goes straight
// through: the frame costs what it did without partial redraw.
#include "engine/base/RefPtr.h"
#include "engine/render/DamageRegion.h"
#include "engine/render/DamageTracker.h"
#include "engine/render/GLProgram.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture2D.h"

#include <cstdint>
#include <vector>

namespace eng {

class DeferredFrame {
  public:
    // What the last frame cost: pixels of its target, how many of them were damaged, how many
    // were filled (each draw's footprint within the rectangles it was drawn in; clears count
    // too) and how many drawing it whole fills; the draw calls left out for lying outside the
    // damage.
    struct Stats {
        int64_t targetPixels = 0, damagedPixels = 0, filledPixels = 0, wholePixels = 0;
        unsigned culledDraws = 0;
        bool whole = true;
    };

    // A frame begins with `current` bound (the device's target now).
    void open(const TargetBinding& current);
    bool isOpen() const { return open_; }
    // Passes are held back (false once drawn whole or settled).
    bool isDeferring() const { return open_ && deferring_; }
    // Whether binding is the open frame's target.
    bool isFrameTarget(const TargetBinding& binding) const;

    void bindTarget(RenderBackend& device, const TargetBinding& target);
    // The window's frame begins (its clear to the clear colour).
    void beginWindowFrame(RenderBackend& device);
    void clear(RenderBackend& device, const Color4F& color, bool depth);
    void drawQuads(RenderBackend& device, const QuadDraw& draw);
    void drawMesh(RenderBackend& device, const MeshDraw& draw);

    // The device is wanted outside the passes: what is held goes now, whole.
    void drawWhole(RenderBackend& device);
    // The frame's damage is known from here: what is held is drawn, scissored to it; passes
    // that follow until close() go straight through.
    void settle(RenderBackend& device);
    void close(RenderBackend& device);
    // The frame target's pixels are gone (a lost surface, a new one): the next frame is whole.
    void forget();

    const Stats& lastStats() const { return stats_; }
    // The last frame was drawn whole for what it damaged, not for want of a frame to compare.
    bool wasLastFrameDamagedWhole() const { return stats_.whole && tracker_.wasLastFrameCompared(); }
    const DamageRegion& lastDamage() const { return damage_; }

  private:
    enum class Kind { Bind, BeginWindow, Clear, Quads, Mesh };
    struct Pass {
        Kind kind = Kind::Quads;
        bool onFrameTarget = false;
        TargetBinding target;
        Color4F color;
        bool depth = false;
        // The vertex data is in the stores below (held passes), not the drawer's.
        bool stored = false;
        QuadDraw quads;
        MeshDraw mesh;
        RefPtr<Texture2D> texture;
        RefPtr<GLProgram> program;
        // Into the stores below, and into the frame's footprints (frame-target draws).
        std::size_t quadOffset = 0, positionOffset = 0, texCoordOffset = 0, indexOffset = 0;
        std::size_t firstFootprint = 0;
        PixelRect bounds;
    };

    // Where a pass goes now: the frame target (found at the frame's first clear), or not.
    bool onFrameTarget();
    void identifyFrameTarget();
    void run(RenderBackend& device, Pass& pass, const DamageRegion* damage);
    void runPartial(RenderBackend& device, Pass& pass, const DamageRegion& damage);
    void setScissor(RenderBackend& device, const PixelRect* rect);
    void addFootprint(uint64_t digest, const PixelRect& bounds);
    // The target pixels of points in `mvp` space, or false when they cannot be bounded.
    bool boundsOf(const Mat4& mvp, const float* xyz, std::size_t stride, std::size_t count, float margin,
                  PixelRect& bounds) const;
    // The pixels of clip the pass fills (each quad's footprint on its own).
    int64_t fillOf(const Pass& pass, const PixelRect& clip) const;
    void send(RenderBackend& device, Pass& pass, std::size_t firstQuad, std::size_t quadCount);
    void endTracking();
    void reset();

    DamageTracker tracker_;
    DamageRegion damage_;
    Stats stats_;
    std::vector<Pass> passes_;
    std::vector<V3F_C4B_T2F_Quad> quadStore_;
    std::vector<float> floatStore_;
    std::vector<uint16_t> indexStore_;
    std::vector<DrawFootprint> footprints_;
    TargetBinding current_, frameTarget_;
    int64_t filled_ = 0, wholeFill_ = 0;
    unsigned culledDraws_ = 0;
    bool open_ = false, deferring_ = false, hasFrameTarget_ = false, scissored_ = false;
    bool windowBegun_ = false;
    // Something of the frame could not be bounded or was drawn whole before its damage was known.
    bool whole_ = false;
    // The frame's damage was taken.
    bool ended_ = false;
};

}  // namespace eng
