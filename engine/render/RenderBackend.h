#pragma once
// What the renderer asks of the device it draws with: storage for textures, programs and
// off-screen targets, and the passes of a frame (where drawing goes, clears, quad batches and
// meshes). The renderer is the only caller: nodes and drawers describe what they draw to it,
// and it batches, counts, transforms and keeps the context's names valid across a lost
// context. Names are the device's, 0 for none.
//
// Three back ends: the GL one (the default; the only code that calls GL for drawing), a null one
// that hands out names and draws nothing (logic tests without EGL), and forwarding ones that
// watch the passes on their way to another back end (the benchmarks' frame recording).
#include "engine/base/Geometry.h"
#include "engine/render/RenderTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class GLProgram;
class Texture2D;

// Where drawing goes: a framebuffer and the viewport in it, and the texture it draws into
// (nullptr for the window's).
struct TargetBinding {
    unsigned framebuffer = 0;
    int viewport[4] = {0, 0, 0, 0};
    Texture2D* texture = nullptr;
};

// Quads drawn with the quad indices (two triangles each: bl, br, tl and br, tr, tl).
struct QuadDraw {
    Texture2D* texture = nullptr;  // nullptr: untextured
    GLProgram* program = nullptr;
    BlendFunc blend;
    // From the quads' space to clip space.
    Mat4 mvp;
    const V3F_C4B_T2F_Quad* quads = nullptr;
    std::size_t count = 0;
};

// A mesh of the drawer's own vertex arrays: positions and texture coordinates as float pairs,
// one pair per vertex, tightly packed, in the drawer's (node) space.
struct MeshDraw {
    Primitive primitive = Primitive::Triangles;
    Texture2D* texture = nullptr;  // nullptr: untextured, without texture coordinates
    GLProgram* program = nullptr;
    BlendFunc blend;
    // From the mesh's space to clip space; the renderer sets it from its projection and
    // model-view.
    Mat4 mvp;
    const float* positions = nullptr;
    const float* texCoords = nullptr;
    // Entries of the arrays.
    std::size_t vertexCount = 0;
    // With indices, the vertices they name; without, `runs` runs of `count` vertices one after
    // another from `first` (the rows of a lattice drawn as strips), all of them one draw.
    const uint16_t* indices = nullptr;
    std::size_t indexCount = 0;
    std::size_t first = 0, count = 0, runs = 1;
    // Premultiplied; for programs that take one colour for every vertex.
    Color4F color{1, 1, 1, 1};
    float pointSize = 1;
    float lineWidth = 1;
};

class RenderBackend {
  public:
    // 16-bit indices reach 65536 vertices: a quad draw sends at most this many quads per call.
    static constexpr std::size_t kMaxQuadsPerDraw = 65536 / 4;

    virtual ~RenderBackend() = default;

    // What the back end draws on. A back end that hands another one's work on names that one's
    // device, so that putting it in keeps every texture, program and target valid.
    virtual const void* device() const { return this; }

    // --- Textures -------------------------------------------------------------------------
    // New storage of width × height with the pixels (nullptr: undefined content) and the
    // sampling; 0 (with a log line) when it cannot be made.
    virtual unsigned createTexture(PixelFormat format, int width, int height, const void* pixels, bool linear,
                                   bool repeat) = 0;
    // Rows [firstRow, firstRow + rowCount) of a texture of this format and width.
    virtual void updateTextureRows(unsigned texture, PixelFormat format, int width, int firstRow,
                                   int rowCount, const void* rows) = 0;
    virtual void setTextureFilter(unsigned texture, bool linear) = 0;
    virtual void setTextureWrap(unsigned texture, bool repeat) = 0;
    virtual void deleteTexture(unsigned texture) = 0;
    // Whether a texture whose sides are not powers of two can repeat.
    virtual bool canRepeatAnySize() = 0;

    // --- Programs -------------------------------------------------------------------------
    // A linked program with the engine's attribute locations and its sampler on unit 0; 0
    // (with a log line) when it does not compile or link.
    virtual unsigned createProgram(const std::string& vertexSource, const std::string& fragmentSource) = 0;
    // -1 when the program has no such uniform.
    virtual int uniformLocation(unsigned program, const char* name) = 0;
    virtual void deleteProgram(unsigned program) = 0;

    // --- Off-screen targets ---------------------------------------------------------------
    // A framebuffer drawing into the texture (with a depth buffer of its size when asked, whose
    // name goes to depthBuffer); 0 (with a log line) when it cannot be complete.
    virtual unsigned createFramebuffer(unsigned texture, int width, int height, bool withDepth,
                                       unsigned& depthBuffer) = 0;
    virtual void deleteFramebuffer(unsigned framebuffer, unsigned depthBuffer) = 0;
    // Clears all of a framebuffer's storage to transparent, leaving bound what was bound.
    virtual void clearFramebuffer(unsigned framebuffer, bool depth) = 0;
    // The framebuffer's width × height RGBA pixels, rows from the bottom.
    virtual bool readFramebuffer(unsigned framebuffer, int width, int height,
                                 std::vector<uint8_t>& bottomUpRgba) = 0;

    // --- The passes of a frame -------------------------------------------------------------
    // Where drawing goes now (the window's target unless a target was bound), and from here on.
    virtual TargetBinding currentTarget() = 0;
    virtual void bindTarget(const TargetBinding& target) = 0;
    // The window's frame begins: its colour is cleared to the clear colour (black).
    virtual void beginFrame() = 0;
    // Clears the current target with the colour, keeping the clear colour as it was.
    virtual void clear(const Color4F& color, bool depth) = 0;
    virtual void drawQuads(const QuadDraw& draw) = 0;
    virtual void drawMesh(const MeshDraw& draw) = 0;
    // Clears and draws reach only this rectangle of the current target from here on (partial
    // redraw); nullptr: all of it again.
    virtual void setScissor(const PixelRect* rect) = 0;

    // --- State ----------------------------------------------------------------------------
    // The state drawing starts from: no depth test, premultiplied blending, black clears.
    virtual void resetState() = 0;
    // The device's state was changed behind the back end's back: whatever it believed bound
    // is unknown now.
    virtual void forgetState() = 0;
    // The context is gone: the back end's own names are dead too, not to be deleted.
    virtual void contextLost() = 0;
};

}  // namespace eng
