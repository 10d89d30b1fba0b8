/*
 * Records a frame's binds, clears and draws as passes, then replays them so that the frame target
 * is redrawn just where it differs from the frame before. The first clear or window frame fixes
 * which binding is the frame target; from then on draws into it leave footprints with the damage
 * tracker. settle() takes the damage and replays the passes, cut to its rectangles on the frame
 * target and in full on others, and close() settles what is left, fills in the statistics and
 * resets. Vertex data is copied into shared stores that passes address by offset. After
 * drawWhole() or settle(), further calls go straight to the device.
 */
#include "engine/render/DeferredFrame.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Rasterisation touches pixels whose centres a primitive covers; a pixel more on every side
// leaves room for rounding in the device's transform.
constexpr float kBoundsMargin = 1;
// Points this close to the eye plane (or behind it) have no place on the target.
constexpr float kMinClipW = 1e-6f;
// Strides count floats, not bytes, because boundsOf() indexes a float array with them.
constexpr std::size_t kVertexStride = sizeof(V3F_C4B_T2F) / sizeof(float);
// Mesh positions are x, y pairs. boundsOf() also takes this stride as the sign that there is no z
// to read.
constexpr std::size_t kPairStride = 2;
constexpr std::size_t kInitialQuads = 1024;
constexpr std::size_t kInitialPasses = 256;
// A ripple surface's mesh of positions and texture coordinates, and its indices.
constexpr std::size_t kInitialFloats = 16384;

// The texture is left out: two bindings with the same framebuffer and viewport are the same target
// here, and what the texture holds is targetKey()'s concern.
bool sameBinding(const TargetBinding& a, const TargetBinding& b) {
    return a.framebuffer == b.framebuffer && std::equal(a.viewport, a.viewport + 4, b.viewport);
}

// The tracker compares this key with the previous frame's, and a difference damages the whole
// target.
uint64_t targetKey(const TargetBinding& target) {
    uint64_t key = DamageTracker::mix(0, target.framebuffer);
    key = DamageTracker::mix(key, target.viewport, sizeof target.viewport);
    // What the target texture holds now: anything drawn or uploaded into it since our last
    // frame gave it another content id.
    return target.texture ? DamageTracker::mix(key, target.texture->getContentId()) : key;
}

// Everything but the vertices that decides a draw's pixels.
uint64_t stateDigest(uint64_t kind, const Texture2D* texture, const GLProgram* program,
                     const BlendFunc& blend, const Mat4& mvp) {
    // The texture counts by content id rather than by address, so new pixels in the same texture
    // object change the digest. A draw without a texture mixes in 0.
    uint64_t digest = DamageTracker::mix(kind, texture ? texture->getContentId() : 0);
    digest = DamageTracker::mix(digest, reinterpret_cast<uintptr_t>(program));
    digest = DamageTracker::mix(digest, &blend, sizeof blend);
    return DamageTracker::mix(digest, mvp.m, sizeof mvp.m);
}

// Appends with the storage at least doubling when it grows: a range insert grows it to the size
// asked alone, so a particle system gaining a quad a frame would allocate in every frame.
template <typename T>
void append(std::vector<T>& store, const T* first, std::size_t count) {
    // With 1020 of 1024 elements used, adding 8 reserves 2048 rather than 1028. The source must
    // not lie inside store, as reserve() may free the old storage before the insert reads it.
    if (store.size() + count > store.capacity())
        store.reserve(std::max(2 * store.capacity(), store.size() + count));
    store.insert(store.end(), first, first + count);
}

PixelRect viewportRect(const TargetBinding& target) {
    return PixelRect{target.viewport[0], target.viewport[1], target.viewport[2], target.viewport[3]};
}

}  // namespace

// The binding passed in is the one in force now. It is not yet the frame target: that takes a
// clear or a window frame.
void DeferredFrame::open(const TargetBinding& current) {
    reset();
    // Room for a usual frame from the start: a scene whose particles grow in number while it
    // runs reaches it without allocating.
    if (quadStore_.capacity() < kInitialQuads) {
        // reset() clears the stores but keeps their capacity, so the quad store's capacity can
        // stand for all five and later frames skip this block.
        quadStore_.reserve(kInitialQuads);
        footprints_.reserve(kInitialQuads);
        passes_.reserve(kInitialPasses);
        floatStore_.reserve(kInitialFloats);
        indexStore_.reserve(kInitialFloats);
    }
    open_ = true;
    deferring_ = true;
    current_ = current;
}

// Leaves the tracker, the last damage and the statistics alone: the tracker's footprints must
// outlive the frame for the next one to be compared with them.
void DeferredFrame::reset() {
    passes_.clear();
    quadStore_.clear();
    floatStore_.clear();
    indexStore_.clear();
    footprints_.clear();
    filled_ = wholeFill_ = 0;
    culledDraws_ = 0;
    open_ = deferring_ = hasFrameTarget_ = scissored_ = windowBegun_ = whole_ = ended_ = false;
}

bool DeferredFrame::isFrameTarget(const TargetBinding& binding) const {
    return open_ && hasFrameTarget_ && sameBinding(binding, frameTarget_);
}

bool DeferredFrame::onFrameTarget() {
    return hasFrameTarget_ && sameBinding(current_, frameTarget_);
}

// The first call in a frame decides and later ones change nothing, so clearing another target
// afterwards does not move the frame target.
void DeferredFrame::identifyFrameTarget() {
    if (hasFrameTarget_) return;
    hasFrameTarget_ = true;
    frameTarget_ = current_;
    tracker_.beginFrame(targetKey(frameTarget_), viewportRect(frameTarget_));
}

void DeferredFrame::bindTarget(RenderBackend& device, const TargetBinding& target) {
    // Changes while recording, before the device sees the bind, because the passes recorded next
    // are sorted into frame target or other by it.
    current_ = target;
    Pass pass;
    pass.kind = Kind::Bind;
    pass.target = target;
    run(device, pass, nullptr);
}

void DeferredFrame::beginWindowFrame(RenderBackend& device) {
    identifyFrameTarget();
    Pass pass;
    pass.kind = Kind::BeginWindow;
    pass.onFrameTarget = onFrameTarget();
    pass.bounds = viewportRect(current_);
    // The digest holds nothing that varies from frame to frame, so with unchanged bounds this
    // footprint matches its predecessor and causes no damage by itself.
    tracker_.addDraw(DrawFootprint{DamageTracker::mix(0, uint64_t(Kind::BeginWindow)), pass.bounds});
    run(device, pass, nullptr);
}

void DeferredFrame::clear(RenderBackend& device, const Color4F& color, bool depth) {
    identifyFrameTarget();
    Pass pass;
    pass.kind = Kind::Clear;
    pass.onFrameTarget = onFrameTarget();
    pass.color = color;
    pass.depth = depth;
    pass.bounds = viewportRect(current_);
    // Colour and depth flag go into the digest while the bounds are the whole viewport, so a
    // changed clear colour damages the full target. Clears of other targets leave no footprint.
    if (pass.onFrameTarget) {
        uint64_t digest = DamageTracker::mix(uint64_t(Kind::Clear), &color, sizeof color);
        tracker_.addDraw(DrawFootprint{DamageTracker::mix(digest, depth), pass.bounds});
    }
    run(device, pass, nullptr);
}

// Projects the points to window pixels and boxes them, widened by margin. Returns false when a
// point cannot be placed; callers then take the whole viewport and mark the frame whole. No points
// give an empty box and true.
bool DeferredFrame::boundsOf(const Mat4& mvp, const float* xyz, std::size_t stride, std::size_t count,
                             float margin, PixelRect& bounds) const {
    const int* viewport = frameTarget_.viewport;
    float left = INFINITY, right = -INFINITY, bottom = INFINITY, top = -INFINITY;
    const bool hasZ = stride != kPairStride;
    for (std::size_t i = 0; i < count; ++i) {
        const float x = xyz[i * stride], y = xyz[i * stride + 1], z = hasZ ? xyz[i * stride + 2] : 0;
        const float cx = mvp.m[0] * x + mvp.m[4] * y + mvp.m[8] * z + mvp.m[12];
        const float cy = mvp.m[1] * x + mvp.m[5] * y + mvp.m[9] * z + mvp.m[13];
        const float cw = mvp.m[3] * x + mvp.m[7] * y + mvp.m[11] * z + mvp.m[15];
        // Written as a negated comparison so that a NaN fails it too.
        if (!(cw > kMinClipW)) return false;
        // Maps -1..1 onto the viewport: with x origin 0 and width 800, cx / cw = 0.5 lands at (0.5
        // + 1) * 0.5 * 800 = 600.
        const float px = viewport[0] + (cx / cw + 1) * 0.5f * viewport[2];
        const float py = viewport[1] + (cy / cw + 1) * 0.5f * viewport[3];
        if (!std::isfinite(px) || !std::isfinite(py)) return false;
        left = std::min(left, px);
        right = std::max(right, px);
        bottom = std::min(bottom, py);
        top = std::max(top, py);
    }
    if (count == 0) {
        bounds = PixelRect{};
        return true;
    }
    // Far outside the target the integer conversion could overflow: clip first.
    const auto clamp = [](float v, float lo, float hi) { return std::min(std::max(v, lo), hi); };
    // The limits lie one pixel outside the viewport, so a shape wholly off one side collapses to
    // nothing: for a viewport 800 wide from 0, a shape around x = 5000 has both edges clamped to
    // 801 and a width of 0.
    const float minX = float(viewport[0]) - 1, maxX = float(viewport[0] + viewport[2]) + 1;
    const float minY = float(viewport[1]) - 1, maxY = float(viewport[1] + viewport[3]) + 1;
    // Edges round outwards: left 10.2 and right 20.4 with a margin of 1 become 9 and 22, a width
    // of 13.
    const int x0 = int(std::floor(clamp(left - margin, minX, maxX)));
    const int x1 = int(std::ceil(clamp(right + margin, minX, maxX)));
    const int y0 = int(std::floor(clamp(bottom - margin, minY, maxY)));
    const int y1 = int(std::ceil(clamp(top + margin, minY, maxY)));
    bounds = PixelRect{x0, y0, x1 - x0, y1 - y0};
    return true;
}

void DeferredFrame::drawQuads(RenderBackend& device, const QuadDraw& draw) {
    Pass pass;
    pass.kind = Kind::Quads;
    pass.onFrameTarget = onFrameTarget();
    pass.quads = draw;
    // Before a target is identified a draw can leave no footprint, so the tracker would miss it;
    // the flag makes endTracking() damage everything instead.
    if (!hasFrameTarget_) whole_ = true;
    if (pass.onFrameTarget) {
        // The batch's footprints lie in a row from here, one per quad in quad order. fillOf() and
        // runPartial() find quad i's box at firstFootprint + i.
        pass.firstFootprint = footprints_.size();
        const uint64_t state =
            stateDigest(uint64_t(Kind::Quads), draw.texture, draw.program, draw.blend, draw.mvp);
        for (std::size_t i = 0; i < draw.count; ++i) {
            const V3F_C4B_T2F_Quad& quad = draw.quads[i];
            PixelRect bounds;
            if (!boundsOf(draw.mvp, &quad.bl.x, kVertexStride, 4, kBoundsMargin, bounds)) {
                whole_ = true;
                bounds = viewportRect(frameTarget_);
            }
            // The shared state is hashed once and each quad's vertices are mixed in separately, so
            // one moved sprite in a large batch damages its old and new boxes, not the batch. The
            // same quads split into other batches give the same footprints.
            const DrawFootprint footprint{DamageTracker::mix(state, &quad, sizeof quad), bounds};
            footprints_.push_back(footprint);
            tracker_.addDraw(footprint);
            pass.bounds = pass.bounds.united(bounds);
        }
    }
    if (deferring_) {
        pass.stored = true;
        pass.texture = draw.texture;
        pass.program = draw.program;
        // An offset and not a pointer, because later draws may make the store reallocate. The copy
        // lets the caller reuse its array once this returns.
        pass.quadOffset = quadStore_.size();
        append(quadStore_, draw.quads, draw.count);
    }
    run(device, pass, nullptr);
}

void DeferredFrame::drawMesh(RenderBackend& device, const MeshDraw& draw) {
    Pass pass;
    pass.kind = Kind::Mesh;
    pass.onFrameTarget = onFrameTarget();
    pass.mesh = draw;
    if (!hasFrameTarget_) whole_ = true;
    // Counts floats, not vertices: 10 vertices make 20.
    const std::size_t pairs = draw.vertexCount * kPairStride;
    if (pass.onFrameTarget) {
        uint64_t digest = stateDigest(uint64_t(Kind::Mesh), draw.texture, draw.program, draw.blend, draw.mvp);
        digest = DamageTracker::mix(digest, draw.positions, pairs * sizeof(float));
        if (draw.texCoords) digest = DamageTracker::mix(digest, draw.texCoords, pairs * sizeof(float));
        if (draw.indices)
            digest = DamageTracker::mix(digest, draw.indices, draw.indexCount * sizeof(uint16_t));
        // The same vertices joined by another primitive or drawn over another range give other
        // pixels, so these values belong in the digest as well.
        const uint64_t shape[] = {
            uint64_t(draw.primitive), draw.vertexCount, draw.indexCount, draw.first, draw.count, draw.runs};
        digest = DamageTracker::mix(digest, shape, sizeof shape);
        const float look[] = {draw.color.r, draw.color.g,   draw.color.b,
                              draw.color.a, draw.pointSize, draw.lineWidth};
        digest = DamageTracker::mix(digest, look, sizeof look);
        // Points and lines reach half their size beyond their vertices.
        const float margin = kBoundsMargin + std::max(draw.pointSize, draw.lineWidth) * 0.5f;
        PixelRect bounds;
        // Takes in all vertexCount vertices, whether or not the indices or the range use them, so
        // the box may be larger than what is drawn.
        if (!boundsOf(draw.mvp, draw.positions, kPairStride, draw.vertexCount, margin, bounds)) {
            whole_ = true;
            bounds = viewportRect(frameTarget_);
        }
        pass.firstFootprint = footprints_.size();
        footprints_.push_back(DrawFootprint{digest, bounds});
        tracker_.addDraw(footprints_.back());
        pass.bounds = bounds;
    }
    if (deferring_) {
        pass.stored = true;
        pass.texture = draw.texture;
        pass.program = draw.program;
        // Positions and texture coordinates share one store, one array after the other, so each
        // needs its own offset.
        pass.positionOffset = floatStore_.size();
        append(floatStore_, draw.positions, pairs);
        if (draw.texCoords) {
            pass.texCoordOffset = floatStore_.size();
            append(floatStore_, draw.texCoords, pairs);
        }
        if (draw.indices) {
            pass.indexOffset = indexStore_.size();
            append(indexStore_, draw.indices, draw.indexCount);
        }
    }
    run(device, pass, nullptr);
}

// A null damage means the call is arriving now, to be recorded or sent at once; a non-null one
// means a recorded pass is being replayed.
void DeferredFrame::run(RenderBackend& device, Pass& pass, const DamageRegion* damage) {
    // Counted on arrival and skipped in a replay, so a recorded pass is not counted twice.
    if (!damage && pass.onFrameTarget) wholeFill_ += fillOf(pass, viewportRect(frameTarget_));
    if (deferring_ && !damage) {
        passes_.push_back(std::move(pass));
        return;
    }
    // Drawn on the frame target after its damage was taken: the next frame cannot know it.
    if (!damage && ended_ && pass.onFrameTarget) tracker_.forget();
    // Passes on other targets are replayed in full even when the damage is empty, since the damage
    // describes the frame target's pixels alone.
    if (pass.onFrameTarget && damage && !damage->isFull()) {
        runPartial(device, pass, *damage);
        return;
    }
    // A partial pass before this one may have left its scissor set, which would cut this pass as
    // well.
    setScissor(device, nullptr);
    if (pass.onFrameTarget) filled_ += fillOf(pass, viewportRect(frameTarget_));
    switch (pass.kind) {
        case Kind::Bind:
            device.bindTarget(pass.target);
            break;
        case Kind::BeginWindow:
            device.beginFrame();
            break;
        case Kind::Clear:
            device.clear(pass.color, pass.depth);
            break;
        case Kind::Quads:
            send(device, pass, 0, pass.quads.count);
            break;
        case Kind::Mesh:
            send(device, pass, 0, 0);
            break;
    }
}

// Quads are summed one by one, so overdraw counts: two 100 × 100 quads on the same spot fill 20000
// pixels. A quad pass must be on the frame target, as others have no footprints to read.
int64_t DeferredFrame::fillOf(const Pass& pass, const PixelRect& clip) const {
    if (pass.kind != Kind::Quads) return pass.bounds.intersection(clip).area();
    int64_t fill = 0;
    for (std::size_t i = 0; i < pass.quads.count; ++i)
        fill += footprints_[pass.firstFootprint + i].bounds.intersection(clip).area();
    return fill;
}

// Meshes go out whole and ignore the quad range. A pass that was not stored still points at the
// caller's arrays, which is sound because it is sent before the caller's draw call returns.
void DeferredFrame::send(RenderBackend& device, Pass& pass, std::size_t firstQuad, std::size_t quadCount) {
    if (pass.kind == Kind::Quads) {
        QuadDraw draw = pass.quads;
        if (pass.stored) draw.quads = quadStore_.data() + pass.quadOffset;
        draw.quads += firstQuad;
        draw.count = quadCount;
        device.drawQuads(draw);
        return;
    }
    MeshDraw draw = pass.mesh;
    if (pass.stored) {
        draw.positions = floatStore_.data() + pass.positionOffset;
        // The recorded pointer tells just whether the mesh had this array; the data comes from the
        // store.
        if (draw.texCoords) draw.texCoords = floatStore_.data() + pass.texCoordOffset;
        if (draw.indices) draw.indices = indexStore_.data() + pass.indexOffset;
    }
    device.drawMesh(draw);
}

// Sends the pass once for each damage rectangle it meets, scissored to it. As the rectangles are
// disjoint, no pixel is blended twice by the same draw.
void DeferredFrame::runPartial(RenderBackend& device, Pass& pass, const DamageRegion& damage) {
    if (pass.kind == Kind::BeginWindow && damage.isEmpty()) {
        // The window's frame still begins (whoever watches the passes counts frames by it),
        // clearing nothing.
        const PixelRect nothing;
        // An empty rectangle, not null: null would lift the scissor and clear the whole window.
        setScissor(device, &nothing);
        device.beginFrame();
        windowBegun_ = true;
        return;
    }
    bool sent = false;
    for (std::size_t r = 0; r < damage.rectCount(); ++r) {
        const PixelRect& rect = damage.rect(r);
        if (!pass.bounds.intersects(rect)) continue;
        switch (pass.kind) {
            case Kind::Bind:
                break;
            case Kind::BeginWindow:
                setScissor(device, &rect);
                // The frame begins once; its other rectangles are cleared as it clears, to black.
                if (!windowBegun_) {
                    device.beginFrame();
                    windowBegun_ = true;
                } else {
                    device.clear(Color4F{0, 0, 0, 1}, false);
                }
                filled_ += rect.area();
                break;
            case Kind::Clear:
                setScissor(device, &rect);
                device.clear(pass.color, pass.depth);
                filled_ += rect.area();
                break;
            case Kind::Quads: {
                // Only the run of quads from the first to the last that meets the rectangle: the
                // order of those drawn stays, and the others lie outside it anyway.
                const DrawFootprint* footprints = footprints_.data() + pass.firstFootprint;
                // If quads 1 and 4 of six meet the rectangle, first = 1 and last = 4, and four
                // quads are sent. Quads 2 and 3 go along, cut away by the scissor, and add 0 to
                // the fill.
                std::size_t first = pass.quads.count, last = 0;
                for (std::size_t i = 0; i < pass.quads.count; ++i) {
                    if (!footprints[i].bounds.intersects(rect)) continue;
                    first = std::min(first, i);
                    last = i;
                }
                // The batch's united box can meet a rectangle that lies in a gap between its
                // quads; then there is nothing to send for it.
                if (first == pass.quads.count) break;
                for (std::size_t i = first; i <= last; ++i)
                    filled_ += footprints[i].bounds.intersection(rect).area();
                setScissor(device, &rect);
                send(device, pass, first, last - first + 1);
                sent = true;
                break;
            }
            case Kind::Mesh:
                filled_ += pass.bounds.intersection(rect).area();
                setScissor(device, &rect);
                send(device, pass, 0, 0);
                sent = true;
                break;
        }
    }
    if (sent) return;
    // Estimates the device draws saved, rounding up: one quad more than kMaxQuadsPerDraw counts as
    // two.
    if (pass.kind == Kind::Quads)
        culledDraws_ += unsigned((pass.quads.count + RenderBackend::kMaxQuadsPerDraw - 1) /
                                 RenderBackend::kMaxQuadsPerDraw);
    if (pass.kind == Kind::Mesh) ++culledDraws_;
}

// Skips lifting a scissor that is not set. A rectangle is passed on even when one is set already,
// since it may be a different one.
void DeferredFrame::setScissor(RenderBackend& device, const PixelRect* rect) {
    if (!rect && !scissored_) return;
    device.setScissor(rect);
    scissored_ = rect != nullptr;
}

void DeferredFrame::drawWhole(RenderBackend& device) {
    if (!isDeferring()) return;
    deferring_ = false;
    whole_ = true;
    DamageRegion whole(hasFrameTarget_ ? viewportRect(frameTarget_) : PixelRect{});
    // A region starts out empty, and an empty one would make run() cull the frame target's passes;
    // marked full, it sends them uncut.
    whole.addAll();
    for (Pass& pass : passes_) run(device, pass, &whole);
    passes_.clear();
}

// Takes the damage once a frame. After settle() the call from close() does nothing; after
// drawWhole() that call is the one that ends the tracked frame.
void DeferredFrame::endTracking() {
    if (!hasFrameTarget_ || ended_) return;
    if (whole_) tracker_.markAll();
    damage_ = tracker_.endFrame();
    ended_ = true;
}

void DeferredFrame::settle(RenderBackend& device) {
    if (!isDeferring()) return;
    if (!hasFrameTarget_) {
        drawWhole(device);
        return;
    }
    deferring_ = false;
    // Must come before the replay, which is cut to the damage computed here.
    endTracking();
    for (Pass& pass : passes_) run(device, pass, &damage_);
    setScissor(device, nullptr);
    passes_.clear();
}

void DeferredFrame::close(RenderBackend& device) {
    if (!open_) return;
    settle(device);
    endTracking();
    // Has to precede reset(), which clears scissored_ without telling the device and would leave a
    // scissor in force unnoticed.
    setScissor(device, nullptr);
    if (hasFrameTarget_) {
        stats_ = Stats{.targetPixels = viewportRect(frameTarget_).area(),
                       .damagedPixels = damage_.area(),
                       .filledPixels = filled_,
                       .wholePixels = wholeFill_,
                       .culledDraws = culledDraws_,
                       .whole = damage_.isFull()};
    } else {
        // Drawn without a clear to say where: nothing to compare the next frame with.
        tracker_.forget();
        stats_ = Stats{};
    }
    reset();
}

void DeferredFrame::forget() {
    tracker_.forget();
    // Passes recorded so far are dropped undrawn and the frame is no longer open, so a close()
    // that follows does nothing.
    reset();
    // Until a frame is compared again, frames are whole.
    stats_ = Stats{};
    damage_ = DamageRegion{};
    damage_.addAll();
}

}  // namespace eng
