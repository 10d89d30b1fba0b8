#pragma once
// A node that draws one texture through a regular grid of triangle strips (40 × 30 quads) and
// distorts the grid's texture coordinates with expanding circular water ripples: the "Ripple"
// touch effect. A ripple whose front passes a window edge gets a mirrored child centred beyond
// that edge, so that the wave seems to reflect.
//
// Surface units are the texture's content size in points: the grid spans (0, 0) to (content
// width, content height), y upwards. Texture coordinates run from s = 0 at the left to sMax at
// the right and from t = tMax at the bottom line to 0 at the top, sMax and tMax being the part
// of the texture the image covers. Ripples are stepped by the node's own per-frame update and,
// with the touch manager, a second time by its update: all times are frame-step time.
//
// The step works on the grid's points rather than its strip vertices (every inner grid line
// is in two strips) and only on the rows and columns a front can reach. With no live ripple
// the surface is one batched quad; with ripples, one indexed mesh. A grid changed through a
// setter is stepped and drawn vertex by vertex, its rows as strips.
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Texture2D.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

enum RIPPLE_TYPE : int32_t {
    // The whole disc inside the front oscillates in time.
    RIPPLE_TYPE_PULSE = 0,
    // A wave travels outwards.
    RIPPLE_TYPE_WAVE = 1,
    // A travelling wave whose amplitude falls off behind its first wavelength; any other value
    // behaves like this one.
    RIPPLE_TYPE_DAMPED_WAVE = 2,
};

enum RIPPLE_CHILD : int32_t {
    RIPPLE_CHILD_LEFT = 0,
    RIPPLE_CHILD_TOP = 1,
    RIPPLE_CHILD_RIGHT = 2,
    RIPPLE_CHILD_BOTTOM = 3,
    RIPPLE_CHILD_COUNT = 4,
};

// Two float32 values, as the renderer reads a mesh's arrays.
struct RipplePoint {
    float x = 0;
    float y = 0;
};
static_assert(sizeof(RipplePoint) == 2 * sizeof(float));

struct _rippleData {
    bool parent = true;
    bool childCreated[RIPPLE_CHILD_COUNT] = {false, false, false, false};
    RIPPLE_TYPE rippleType = RIPPLE_TYPE_DAMPED_WAVE;
    RipplePoint center;
    RipplePoint centerCoordinate;
    float maxRadius = 0;
    float strength = 0;
    float runningTime = 0;
    float currentRadius = 0;
    float cycle = 0;
    float lifespan = 0;
};

class CZaviRippleSprite : public eng::Node {
  public:
    // What addRipple gives a new ripple: the front moves at 100 units per second and the
    // wavelength is 40 units.
    static constexpr float kRippleMaxRadius = 400.0f;
    static constexpr float kRippleCycle = 0.4f;
    static constexpr float kRippleLifespan = 4.0f;
    static constexpr int kDefaultQuadCountX = 40;
    static constexpr int kDefaultQuadCountY = 30;

    // nullptr when the picture cannot be loaded.
    static CZaviRippleSprite* rippleSpriteWithFile(const std::string& path);
    ~CZaviRippleSprite() override;

    bool initWithFile(const std::string& path);
    // Builds the four arrays again from the quad counts and the current texture.
    void tesselate();
    // Starts a ripple at p (surface units).
    void addRipple(const eng::Vec2& p, RIPPLE_TYPE type, float strength);
    // The mirrored copy of a ripple beyond one window edge; used by the frame step.
    void addRippleChild(_rippleData* source, RIPPLE_CHILD side);

    // The frame step: advances and applies every ripple.
    void update(float dt) override;
    // Without a live ripple the step changes nothing on screen.
    bool isUpdateIdle() const override { return m_rippleList.empty(); }
    void draw() override;

    virtual eng::Texture2D* getTexture() const { return m_pTexture.get(); }
    // The grid is not rebuilt: it keeps the size and sMax/tMax that tesselate saw.
    virtual void setTexture(eng::Texture2D* texture);
    virtual int getQuadCountX() const { return m_nQuadCountX; }
    virtual void setQuadCountX(int count) { m_nQuadCountX = count; }
    virtual int getQuadCountY() const { return m_nQuadCountY; }
    virtual void setQuadCountY(int count) { m_nQuadCountY = count; }
    virtual int getVerticesPrStrip() const { return m_nVerticesPrStrip; }
    virtual void setVerticesPrStrip(int count) {
        m_nVerticesPrStrip = count;
        m_bLattice = false;
    }
    virtual int getBuffSize() const { return m_nBuffSize; }
    virtual void setBuffSize(int count) {
        m_nBuffSize = count;
        m_bLattice = false;
    }
    virtual RipplePoint* getVertice() { return m_vertice.data(); }
    virtual void setVertice(std::vector<RipplePoint> points) {
        m_vertice = std::move(points);
        m_bLattice = false;
    }
    virtual RipplePoint* getTextureCoordinate() { return m_textureCoordinate.data(); }
    virtual void setTextureCoordinate(std::vector<RipplePoint> points) {
        m_textureCoordinate = std::move(points);
        m_bLattice = false;
    }
    virtual RipplePoint* getRippleCoordinate() { return m_rippleCoordinate.data(); }
    virtual void setRippleCoordinate(std::vector<RipplePoint> points) {
        m_rippleCoordinate = std::move(points);
        m_bScatterAll = true;
    }
    virtual const uint8_t* getEdgeVertice() const { return m_edgeVertice.data(); }
    virtual const std::list<_rippleData>& getRippleList() const { return m_rippleList; }

  protected:
    CZaviRippleSprite() = default;

  private:
    // The texture coordinate of a surface point without the touch factor.
    RipplePoint textureCoordinateOf(const RipplePoint& p) const;
    // One ripple over the grid points its front can reach (the grid as tesselate built it).
    void applyRippleToLattice(const _rippleData& ripple);
    // One ripple over every strip vertex (a grid changed through a setter).
    void applyRippleToEveryVertex(const _rippleData& ripple);
    // Whether the arrays hold buffSize entries each (a setter may have changed the counts).
    bool arraysMatch() const;
    // Whether the arrays are still the grid tesselate built.
    bool latticeMatches() const;
    // Rows the arrays really hold, should a setter have changed the counts since tesselate.
    int drawableRows() const;
    void drawQuad();
    void drawMesh();

    eng::RefPtr<eng::Texture2D> m_pTexture;
    eng::RefPtr<eng::GLProgram> m_pProgram;
    int m_nQuadCountX = 0;
    int m_nQuadCountY = 0;
    int m_nVerticesPrStrip = 0;
    int m_nBuffSize = 0;
    std::vector<RipplePoint> m_vertice;
    std::vector<RipplePoint> m_textureCoordinate;
    std::vector<RipplePoint> m_rippleCoordinate;
    std::vector<uint8_t> m_edgeVertice;
    std::list<_rippleData> m_rippleList;
    // What tesselate saw: the grid keeps these when the texture is replaced.
    float m_fContentWidth = 0, m_fContentHeight = 0;
    float m_fMaxS = 1, m_fMaxT = 1;

    // The grid by points: columns 0 … m_nLatticeColumns, lines 0 … m_nLatticeLines. Rows of
    // the point arrays are m_nLatticeStride long, room for a block of the step's inner loop
    // that starts at the last column.
    bool m_bLattice = false;
    int m_nLatticeColumns = 0, m_nLatticeLines = 0, m_nLatticeStride = 0;
    std::vector<float> m_latticeX, m_latticeY;
    std::vector<float> m_restS, m_restT;
    // The current step's coordinates, point by point, and the lines this step and the last
    // one moved: only those are reset and copied out.
    std::vector<float> m_workS, m_workT;
    std::vector<uint8_t> m_lineTouched, m_lineWasTouched;
    // The strip coordinates are not known to hold the work arrays' untouched lines.
    bool m_bScatterAll = true;

    // Drawing: the quad's program and the mesh's triangles, row by row.
    eng::RefPtr<eng::GLProgram> m_pQuadProgram;
    std::vector<uint16_t> m_indices;
};
