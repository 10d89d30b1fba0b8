#include "engine/actions/GridBase.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Vertical field of view of the 3D projection, and its near plane in points.
constexpr float kFieldOfViewDegrees = 60;
constexpr float kNearPlane = 1;

}  // namespace

// The off-screen target the subtree is drawn into: a texture of the current viewport's pixel
// size. It is made again when the size changes; the renderer keeps its framebuffer valid.
struct GridBase::Capture {
    OffscreenTarget target;

    // Whether what was captured can be drawn into a viewport of this size now.
    bool holds(int width, int height) const {
        const Texture2D* texture = target.getTexture();
        return texture && texture->getPixelsWide() == width && texture->getPixelsHigh() == height;
    }

    bool ensure(int width, int height) {
        if (holds(width, height)) return true;
        target.setTexture(Texture2D::createWithData(nullptr, Texture2D::PixelFormat::RGBA8888, width, height,
                                                    Size(float(width), float(height))));
        return target.getTexture() != nullptr;
    }
};

GridBase::GridBase() = default;

GridBase::~GridBase() {
    delete capture_;
}

bool GridBase::initWithSize(const GridSize& gridSize, const Size& area) {
    ENG_FAIL_COND_V(gridSize.width <= 0 || gridSize.height <= 0, false);
    ENG_FAIL_COND_V(gridSize.width > kMaxCellsPerSide || gridSize.height > kMaxCellsPerSide, false);
    gridSize_ = gridSize;
    area_ = area;
    step_ = Vec2{area.width / float(gridSize.width), area.height / float(gridSize.height)};
    quads_.reserve(std::size_t(gridSize.width) * std::size_t(gridSize.height));
    return true;
}

void GridBase::setActive(bool active) {
    active_ = active;
    held_ = false;
}

void GridBase::hold() {
    active_ = true;
    held_ = true;
    heldCaptured_ = false;
    // Settled when it is first drawn or asked about: a loop starts the effect again at once and
    // pays nothing for an end state it never shows.
    heldSettled_ = false;
}

void GridBase::settleHeld() {
    if (!held_ || heldSettled_) return;
    heldSettled_ = true;
    quads_.clear();
    buildQuads(quads_);
    heldShowsNothing_ = std::none_of(quads_.begin(), quads_.end(),
                                     [this](const V3F_C4B_T2F_Quad& quad) { return showsAnything(quad); });
    // Nothing will be drawn from the capture again: its memory goes back.
    if (heldShowsNothing_ && !capturing_) {
        delete capture_;
        capture_ = nullptr;
    }
}

bool GridBase::showsAnything(const V3F_C4B_T2F_Quad& quad) const {
    float minX = quad.bl.x, maxX = quad.bl.x, minY = quad.bl.y, maxY = quad.bl.y;
    // Between the screen plane and the eye the projection only spreads points away from the
    // area's centre, so what lies outside the area in design space stays outside on screen.
    bool spreadsOnly = true;
    const float eye = eyeDistance();
    for (const V3F_C4B_T2F* corner : {&quad.bl, &quad.br, &quad.tl, &quad.tr}) {
        minX = std::min(minX, corner->x);
        maxX = std::max(maxX, corner->x);
        minY = std::min(minY, corner->y);
        maxY = std::max(maxY, corner->y);
        if (perspective_ && (corner->z < 0 || corner->z >= eye)) spreadsOnly = false;
    }
    // A tile shrunk to a point or a line covers no pixel.
    if (maxX <= minX || maxY <= minY) return false;
    if (!spreadsOnly) return true;
    return maxX > 0 && minX < area_.width && maxY > 0 && minY < area_.height;
}

bool GridBase::heldShowsNothing() const {
    // Settling is no change a holder of a const grid can see: the mesh is the same either way.
    const_cast<GridBase*>(this)->settleHeld();
    return held_ && heldShowsNothing_;
}

bool GridBase::drawHeld() {
    if (!held_) return false;
    settleHeld();
    if (heldShowsNothing_) return true;
    if (!heldCaptured_ || !capture_) return false;
    int viewport[4] = {0, 0, 0, 0};
    Renderer::getInstance().currentViewport(viewport);
    // A new surface size or a lost context: the target is captured once more.
    if (!capture_->holds(viewport[2], viewport[3]) || !capture_->target.isCurrent()) return false;
    drawMesh();
    return true;
}

V3F_C4B_T2F GridBase::corner(const Vertex3& at, const Vertex3& undistorted, const Size& area) {
    V3F_C4B_T2F v{};
    v.x = at.x;
    v.y = at.y;
    v.z = at.z;
    v.color = Color4B{255, 255, 255, 255};
    v.u = area.width > 0 ? undistorted.x / area.width : 0;
    v.v = area.height > 0 ? undistorted.y / area.height : 0;
    return v;
}

float GridBase::eyeDistance() const {
    // The eye stands where the perspective shows the plane z = 0 exactly as the 2D projection.
    return (std::max(area_.height, 1.0f) / 2) / std::tan(degreesToRadians(kFieldOfViewDegrees / 2));
}

Mat4 GridBase::perspectiveProjection() const {
    const float w = std::max(area_.width, 1.0f), h = std::max(area_.height, 1.0f);
    const float eyeZ = eyeDistance();
    const float farPlane = eyeZ + 2 * std::max(w, h);
    return Mat4::perspective(kFieldOfViewDegrees, w / h, kNearPlane, farPlane) *
           Mat4::lookAt(w / 2, h / 2, eyeZ, w / 2, h / 2, 0, 0, 1, 0);
}

void GridBase::beforeDraw() {
    // A held mesh is the one drawn from this capture.
    settleHeld();
    capturing_ = false;
    Renderer& renderer = Renderer::getInstance();
    renderer.flush();
    // The capture has the pixel size of whatever is drawn into now (the window or a render
    // texture), so the same projection draws the subtree into it unchanged.
    int viewport[4] = {0, 0, 0, 0};
    renderer.currentViewport(viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0) return;
    if (!capture_) capture_ = new Capture;
    if (!capture_->ensure(viewport[2], viewport[3]) || !renderer.pushRenderTarget(capture_->target)) return;
    renderer.clear(Color4F(0, 0, 0, 0));
    capturing_ = true;
}

void GridBase::afterDraw(Node*) {
    if (!capturing_) return;
    capturing_ = false;
    Renderer& renderer = Renderer::getInstance();
    renderer.popRenderTarget();
    if (held_) {
        heldCaptured_ = true;
    } else {
        quads_.clear();
        buildQuads(quads_);
    }
    drawMesh();
}

void GridBase::drawMesh() {
    Renderer& renderer = Renderer::getInstance();
    if (perspective_) renderer.pushProjection(perspectiveProjection());
    renderer.drawQuads(capture_->target.getTexture(), nullptr, BlendFunc::alphaPremultiplied(), quads_.data(),
                       quads_.size());
    renderer.flush();
    if (perspective_) renderer.popProjection();
}

}  // namespace eng
