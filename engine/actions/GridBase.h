#pragma once
// A grid effect's drawing side: while active, the target's subtree is rendered into the grid's
// texture (beforeDraw .. afterDraw) and the texture is drawn through a distorted mesh.
// Node::visit calls these; the grid actions own the mesh arithmetic.
//
// The grid covers the window's design area from (0, 0), whatever the target's place, so a
// node anywhere on screen is cut by the same screen-wide cells. Vertices are in design points
// with z towards the viewer; 3D grids are drawn with a perspective projection that matches
// the flat 2D projection at z = 0, so an undistorted grid looks exactly like normal drawing.
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/SceneBudget.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace eng {

class Node;

// Cells of a grid, across and up.
struct GridSize {
    int width = 0;
    int height = 0;
    constexpr bool operator==(const GridSize&) const = default;
};

struct Vertex3 {
    float x = 0, y = 0, z = 0;
    constexpr bool operator==(const Vertex3&) const = default;
};

class GridBase : public Ref {
  public:
    // The largest grid an effect may ask for (cells per side): theme files give the size.
    static constexpr int kMaxCellsPerSide = SceneBudget::kMaxGridEffectSide;

    ~GridBase() override;

    bool isActive() const { return active_; }
    // An inactive grid keeps its mesh (ReuseGrid may turn it on again as it is). Either way the
    // grid is no longer held.
    void setActive(bool active);
    // Keeps the grid on showing its mesh as it is now, the end of an effect that has stopped
    // changing it. A held grid is captured once, at its next draw, and then drawn from that
    // capture without drawing the target again; a mesh that leaves nothing in view draws
    // nothing and keeps no capture.
    void hold();
    bool isHeld() const { return held_; }
    // Whether the held mesh leaves nothing of the picture in view.
    bool heldShowsNothing() const;
    const GridSize& getGridSize() const { return gridSize_; }
    // The design-space area the grid covers, from (0, 0).
    const Size& getArea() const { return area_; }
    // The size of one cell in design points.
    Vec2 getStep() const { return step_; }
    // How many following grid actions take this grid over as it is instead of making a new one.
    int getReuseGrid() const { return reuseGrid_; }
    void setReuseGrid(int count) { reuseGrid_ = count; }
    bool isPerspective() const { return perspective_; }
    void setPerspective(bool perspective) { perspective_ = perspective; }

    // Draws a held grid's end state without its target: true when done (from its capture, or
    // nothing to show); false when the target must be captured first, through beforeDraw.
    bool drawHeld();
    // Starts capturing the target's drawing into the grid texture.
    virtual void beforeDraw();
    // Ends the capture and draws the mesh.
    virtual void afterDraw(Node* target);
    // Takes over the off-screen target of a grid this one replaces on a node (when it has none of
    // its own), so that effects taking turns on one node share one capture texture.
    void takeCaptureFrom(GridBase* other) {
        if (!other || other == this || capture_ || capturing_ || other->capturing_) return;
        capture_ = other->capture_;
        other->capture_ = nullptr;
    }
    // Whether the grid holds an off-screen target (it makes one at its first draw).
    bool hasCapture() const { return capture_ != nullptr; }
    // Puts every vertex back at its undistorted place.
    virtual void restore() = 0;
    // The quads drawn for the current mesh, in design space; texture coordinates are the
    // undistorted places as fractions of the area (the capture maps them to its pixels).
    virtual void buildQuads(std::vector<V3F_C4B_T2F_Quad>& quads) const = 0;

  protected:
    GridBase();
    bool initWithSize(const GridSize& gridSize, const Size& area);
    static V3F_C4B_T2F corner(const Vertex3& at, const Vertex3& undistorted, const Size& area);

  private:
    struct Capture;
    // The distance of the eye from the plane z = 0 in the 3D projection.
    float eyeDistance() const;
    Mat4 perspectiveProjection() const;
    // Whether a quad of the mesh covers any of the area on screen.
    bool showsAnything(const V3F_C4B_T2F_Quad& quad) const;
    // The held mesh's quads and whether they show anything, made once after hold().
    void settleHeld();
    void drawMesh();

    GridSize gridSize_;
    Size area_;
    Vec2 step_;
    bool active_ = false;
    bool perspective_ = false;
    bool capturing_ = false;
    bool held_ = false;
    bool heldSettled_ = false;
    bool heldShowsNothing_ = false;
    // A held grid's capture shows the target as it was at the end.
    bool heldCaptured_ = false;
    int reuseGrid_ = 0;
    Capture* capture_ = nullptr;
    std::vector<V3F_C4B_T2F_Quad> quads_;
};

}  // namespace eng
