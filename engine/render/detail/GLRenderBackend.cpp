/*
 * Carries out the engine's textures, programs, off-screen targets and draws as GL ES calls, with
 * texture, program, blend, attribute and buffer bindings going through GLStateCache. Quad draws
 * copy their vertices into one growing buffer and share one index buffer, then leave both unbound,
 * because mesh draws hand GL plain memory pointers. Framebuffer, clear colour, scissor and
 * viewport are not cached; methods that change them for their own work read them from GL and put
 * them back. After a context loss contextLost() must run before the next quad draw, since the
 * buffer names and capacities kept here describe objects that are gone.
 */
#include "engine/render/detail/GLRenderBackend.h"

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Texture2D.h"
#include "engine/render/detail/GLStateCache.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace eng {

namespace {

constexpr const char* kTag = "GL";
constexpr std::size_t kInitialQuadCapacity = 512;
// Earlier errors are not this call's; the count bounds the drain should GL keep reporting.
constexpr int kMaxPendingErrors = 16;
constexpr std::size_t kInfoLogSize = 1024;

// glGetError hands out and clears one recorded error per call, so one call may not empty the
// record. Run this right before the GL call whose own result is to be judged.
void drainErrors() {
    for (int i = 0; i < kMaxPendingErrors && glGetError() != GL_NO_ERROR; ++i) {
    }
}

// GLES2 wants the internal format and the format of the pixel data to be the same, so one value
// serves for both, and row updates must use the same one as the creation.
GLenum glFormat(PixelFormat format) {
    switch (format) {
        case PixelFormat::RGB888:
            return GL_RGB;
        case PixelFormat::A8:
            return GL_ALPHA;
        default:
            return GL_RGBA;
    }
}

// With an alignment of 4, GL expects an RGB row 3 pixels wide to take 12 bytes, while a packed one
// has 9, and the picture would come out skewed. RGBA rows are multiples of 4 anyway.
GLint unpackAlignment(PixelFormat format) {
    return format == PixelFormat::RGBA8888 ? 4 : 1;
}

// Returns 0 after any failure, with nothing left to delete; otherwise the caller owns the shader.
GLuint compile(GLenum type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    if (!shader) return 0;
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[kInfoLogSize] = "";
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        ENG_LOG_ERROR("GLProgram", "%s shader does not compile: %s",
                      type == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The framebuffer bound now, to be bound again after work on another one.
GLuint boundFramebuffer() {
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    return GLuint(framebuffer);
}

}  // namespace

GLRenderBackend& GLRenderBackend::getInstance() {
    // Never destroyed, as the renderer that calls it.
    static GLRenderBackend* backend = new GLRenderBackend;
    return *backend;
}

// --- Textures ------------------------------------------------------------------------------

unsigned GLRenderBackend::createTexture(PixelFormat format, int width, int height, const void* pixels,
                                        bool linear, bool repeat) {
    GLStateCache& state = GLStateCache::getInstance();
    GLuint name = 0;
    // Without a current context the call leaves name as it was, so the 0 it starts with is what
    // reveals the failure.
    glGenTextures(1, &name);
    if (!name) {
        ENG_LOG_ERROR("Texture2D", "no texture name (is a GL context current?)");
        return 0;
    }
    // A fresh name may be one the cache still believes bound from before a context loss.
    state.invalidate();
    state.bindTexture2D(name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment(format));
    const GLenum f = glFormat(format);
    // An error left over from an earlier call would otherwise be taken for a failed upload, and a
    // good texture would be deleted.
    drainErrors();
    // Null pixels reserve storage with undefined content, which updateTextureRows can fill later.
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(f), width, height, 0, f, GL_UNSIGNED_BYTE, pixels);
    if (glGetError() != GL_NO_ERROR) {
        ENG_LOG_ERROR("Texture2D", "cannot upload a %dx%d texture", width, height);
        state.deleteTexture(name);
        return 0;
    }
    // GLES2 samples NPOT textures only with clamping and without mipmaps; both are the default here.
    const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    // GL's own default for minifying uses mipmaps. Only level 0 exists here, so without this call
    // the texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return name;
}

void GLRenderBackend::updateTextureRows(unsigned texture, PixelFormat format, int width, int firstRow,
                                        int rowCount, const void* rows) {
    // The texture must already have storage of this format. Rows are full width and tightly
    // packed: firstRow 16 with rowCount 8 replaces rows 16 to 23 and leaves the others alone.
    GLStateCache::getInstance().bindTexture2D(texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment(format));
    const GLenum f = glFormat(format);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, width, rowCount, f, GL_UNSIGNED_BYTE, rows);
}

// The filter belongs to the texture object, not to the draw, so the texture has to be bound to
// change it and stays bound afterwards.
void GLRenderBackend::setTextureFilter(unsigned texture, bool linear) {
    GLStateCache::getInstance().bindTexture2D(texture);
    const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void GLRenderBackend::setTextureWrap(unsigned texture, bool repeat) {
    GLStateCache::getInstance().bindTexture2D(texture);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// Goes through the cache so that it does not go on believing a deleted name is bound.
void GLRenderBackend::deleteTexture(unsigned texture) {
    GLStateCache::getInstance().deleteTexture(texture);
}

bool GLRenderBackend::canRepeatAnySize() {
    // The string is null when no context is current, which counts as no support. Without the
    // extension GLES2 still repeats textures whose sides are powers of two.
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions && std::strstr(extensions, "GL_OES_texture_npot");
}

// --- Programs ------------------------------------------------------------------------------

unsigned GLRenderBackend::createProgram(const std::string& vertexSource, const std::string& fragmentSource) {
    GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = vertex ? compile(GL_FRAGMENT_SHADER, fragmentSource) : 0;
    if (!vertex || !fragment) {
        // Reached with a live vertex shader only when the fragment shader failed, so there is
        // never a fragment shader to delete here.
        if (vertex) glDeleteShader(vertex);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Locations take effect at the next link, so they are bound before it. Draws can then use the
    // same fixed attribute numbers for each program without looking them up.
    glBindAttribLocation(program, kVertexAttribPosition, GLProgram::kAttributeNamePosition);
    glBindAttribLocation(program, kVertexAttribColor, GLProgram::kAttributeNameColor);
    glBindAttribLocation(program, kVertexAttribTexCoords, GLProgram::kAttributeNameTexCoord);
    glLinkProgram(program);
    // The program keeps the compiled code; the shader objects are not needed any more.
    glDetachShader(program, vertex);
    glDetachShader(program, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[kInfoLogSize] = "";
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        ENG_LOG_ERROR("GLProgram", "program does not link: %s", log);
        glDeleteProgram(program);
        return 0;
    }
    // A new name may equal the one the cache thinks is current.
    GLStateCache& state = GLStateCache::getInstance();
    state.invalidate();
    // glUniform1i writes to the program in use, so this one must be current before its sampler is
    // set.
    state.useProgram(program);
    const GLint sampler = glGetUniformLocation(program, "u_texture");
    // A negative location means the linked program has no active u_texture. The value 0 is a
    // texture unit, the one bindTexture2D binds to, not a texture name.
    if (sampler >= 0) glUniform1i(sampler, 0);
    return program;
}

int GLRenderBackend::uniformLocation(unsigned program, const char* name) {
    return glGetUniformLocation(program, name);
}

void GLRenderBackend::deleteProgram(unsigned program) {
    GLStateCache::getInstance().deleteProgram(program);
}

// --- Off-screen targets --------------------------------------------------------------------

unsigned GLRenderBackend::createFramebuffer(unsigned texture, int width, int height, bool withDepth,
                                            unsigned& depthBuffer) {
    // Set before anything can fail, so the caller never holds a stale name when no depth buffer is
    // made.
    depthBuffer = 0;
    const GLuint previous = boundFramebuffer();
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    if (withDepth) {
        glGenRenderbuffers(1, &depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
        // GLES2 requires all attachments to have the same size, so width and height must be those
        // of the texture.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    }
    // The status is that of the bound framebuffer, so it is read before the previous one is bound
    // again.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, previous);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        ENG_LOG_ERROR(kTag, "the %dx%d framebuffer is incomplete (0x%x)", width, height, status);
        deleteFramebuffer(framebuffer, depthBuffer);
        depthBuffer = 0;
        return 0;
    }
    return framebuffer;
}

// Zero stands for "none", so a target without depth, or one only partly made, can be passed as it
// is.
void GLRenderBackend::deleteFramebuffer(unsigned framebuffer, unsigned depthBuffer) {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (depthBuffer) glDeleteRenderbuffers(1, &depthBuffer);
}

void GLRenderBackend::clearFramebuffer(unsigned framebuffer, bool depth) {
    const GLuint previous = boundFramebuffer();
    GLfloat clearColor[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
    // glClear respects the scissor box; left on, it would clear only part of the target.
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // Fully transparent, so that what is not drawn over stays see-through when the target's
    // texture is blended later.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | (depth ? GL_DEPTH_BUFFER_BIT : 0));
    glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    glBindFramebuffer(GL_FRAMEBUFFER, previous);
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

// GL's origin is the lower left corner, so the bottom row comes first. A 100x50 target gives 20000
// bytes. On false the vector has its full size, but its content must not be used.
bool GLRenderBackend::readFramebuffer(unsigned framebuffer, int width, int height,
                                      std::vector<uint8_t>& bottomUpRgba) {
    const GLuint previous = boundFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    bottomUpRgba.resize(std::size_t(width) * height * 4);
    // Rows are read without padding, to match the size reserved above.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    drainErrors();
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUpRgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, previous);
    return glGetError() == GL_NO_ERROR;
}

// --- The passes of a frame -----------------------------------------------------------------

TargetBinding GLRenderBackend::currentTarget() {
    TargetBinding target;
    target.framebuffer = boundFramebuffer();
    glGetIntegerv(GL_VIEWPORT, target.viewport);
    return target;
}

// The viewport is context state and does not follow the framebuffer, so both are set together;
// otherwise drawing would keep the scale of the previous target.
void GLRenderBackend::bindTarget(const TargetBinding& target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(target.viewport[0], target.viewport[1], target.viewport[2], target.viewport[3]);
}

// The rectangle is in GL's window coordinates, measured from the lower left corner of the target.
void GLRenderBackend::setScissor(const PixelRect* rect) {
    if (!rect) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect->x, rect->y, rect->width, rect->height);
}

void GLRenderBackend::beginFrame() {
    // Colour only: nothing draws with the depth test, and clearing the depth buffer as well
    // cost a tenth of a simple frame's fill on the software GL.
    glClear(GL_COLOR_BUFFER_BIT);
}

// Clears the bound target and, unlike clearFramebuffer, keeps to the scissor box in force. The
// clear colour is put back because beginFrame clears with whatever is set.
void GLRenderBackend::clear(const Color4F& color, bool depth) {
    GLfloat saved[4] = {0, 0, 0, 0};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, saved);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT | (depth ? GL_DEPTH_BUFFER_BIT : 0));
    glClearColor(saved[0], saved[1], saved[2], saved[3]);
}

// Leaves both buffers bound, with room for quadCount quads; drawQuads relies on that for its
// upload and its indices.
void GLRenderBackend::ensureQuadBuffers(std::size_t quadCount) {
    GLStateCache& state = GLStateCache::getInstance();
    if (!vertexBuffer_) glGenBuffers(1, &vertexBuffer_);
    if (!indexBuffer_) glGenBuffers(1, &indexBuffer_);
    state.bindArrayBuffer(vertexBuffer_);
    if (quadCount > vertexCapacity_) {
        // Capacity grows by doubling and never shrinks: a first draw of 1300 quads steps from 512
        // to 1024 to 2048. Later draws up to that size allocate nothing.
        std::size_t capacity = vertexCapacity_ ? vertexCapacity_ : kInitialQuadCapacity;
        while (capacity < quadCount) capacity *= 2;
        // Null data only reserves storage. The old vertices are dropped, which is harmless as each
        // draw writes its own.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity * sizeof(V3F_C4B_T2F_Quad)), nullptr,
                     GL_DYNAMIC_DRAW);
        vertexCapacity_ = capacity;
    }
    state.bindElementBuffer(indexBuffer_);
    // Larger draws are split and each part starts again at index 0, so indices for more than one
    // part are never needed.
    const std::size_t indexQuads = std::min(quadCount, kMaxQuadsPerDraw);
    if (indexQuads > indexCapacity_) {
        std::size_t capacity = indexCapacity_ ? indexCapacity_ : kInitialQuadCapacity;
        while (capacity < indexQuads) capacity *= 2;
        capacity = std::min(capacity, kMaxQuadsPerDraw);
        quadIndices_.resize(capacity * 6);
        for (std::size_t i = 0; i < capacity; ++i) {
            // Each quad owns four vertices in a row: quad 2 has base 8 and gets the indices 8, 9,
            // 10 and 9, 11, 10.
            const auto base = GLushort(i * 4);
            // Two triangles: bl, br, tl and br, tr, tl.
            GLushort* index = &quadIndices_[i * 6];
            index[0] = base;
            index[1] = GLushort(base + 1);
            index[2] = GLushort(base + 2);
            index[3] = GLushort(base + 1);
            index[4] = GLushort(base + 3);
            index[5] = GLushort(base + 2);
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(quadIndices_.size() * sizeof(GLushort)),
                     quadIndices_.data(), GL_STATIC_DRAW);
        indexCapacity_ = capacity;
    }
}

void GLRenderBackend::useProgram(const GLProgram& program, const Mat4& mvp) {
    GLStateCache::getInstance().useProgram(program.getProgram());
    // Uniforms are written to the program made current just above. A negative location means the
    // program has no such uniform. GLES2 cannot transpose, so the matrix must already be stored
    // column by column.
    const GLProgram::Uniforms& uniforms = program.uniforms();
    if (uniforms.mvp >= 0) glUniformMatrix4fv(uniforms.mvp, 1, GL_FALSE, mvp.m);
}

void GLRenderBackend::drawQuads(const QuadDraw& draw) {
    if (!draw.program || !draw.quads || draw.count == 0) return;
    // A picture still decoding is uploaded here, before anything is bound for the draw.
    const GLuint texture = draw.texture ? draw.texture->getName() : 0;
    GLStateCache& state = GLStateCache::getInstance();
    ensureQuadBuffers(draw.count);
    // All quads go up in one copy, into the vertex buffer that ensureQuadBuffers left bound; only
    // the drawing below is split.
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(draw.count * sizeof(V3F_C4B_T2F_Quad)), draw.quads);

    useProgram(*draw.program, draw.mvp);
    state.blendFunc(draw.blend.src, draw.blend.dst);
    state.bindTexture2D(texture);
    state.enableVertexAttribs(kVertexAttribFlagPosColorTex);

    constexpr GLsizei stride = sizeof(V3F_C4B_T2F);
    // GLES2 has no base vertex for indexed draws, so each part moves the attribute pointers
    // instead. With a limit of N, 2N + 5 quads draw as N, N and 5, starting at quads 0, N and 2N.
    for (std::size_t first = 0; first < draw.count; first += kMaxQuadsPerDraw) {
        const std::size_t count = std::min(kMaxQuadsPerDraw, draw.count - first);
        const std::size_t base = first * sizeof(V3F_C4B_T2F_Quad);
        glVertexAttribPointer(kVertexAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(V3F_C4B_T2F, x)));
        // GL_TRUE scales the colour bytes from 0..255 to 0..1 for the shader.
        glVertexAttribPointer(kVertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(base + offsetof(V3F_C4B_T2F, color)));
        glVertexAttribPointer(kVertexAttribTexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(V3F_C4B_T2F, u)));
        // With an element buffer bound, the null pointer means offset 0 in it, not missing
        // indices.
        glDrawElements(GL_TRIANGLES, GLsizei(count * 6), GL_UNSIGNED_SHORT, nullptr);
    }
    // Meshes are drawn from client-side arrays, which need no buffer bound.
    state.unbindBuffers();
}

void GLRenderBackend::setLineWidth(float width) {
    // The unknown width is negative, which no valid width equals, so the first call after a reset
    // goes through.
    if (width == lineWidth_) return;
    glLineWidth(width);
    lineWidth_ = width;
}

void GLRenderBackend::drawMesh(const MeshDraw& draw) {
    if (!draw.program || !draw.positions) return;
    // Fetched before any binding, as in drawQuads, because getName may upload and so bind textures
    // itself.
    const GLuint texture = draw.texture ? draw.texture->getName() : 0;
    GLStateCache& state = GLStateCache::getInstance();
    useProgram(*draw.program, draw.mvp);
    const GLProgram::Uniforms& uniforms = draw.program->uniforms();
    if (uniforms.color >= 0)
        glUniform4f(uniforms.color, draw.color.r, draw.color.g, draw.color.b, draw.color.a);
    if (uniforms.pointSize >= 0) glUniform1f(uniforms.pointSize, draw.pointSize);
    state.blendFunc(draw.blend.src, draw.blend.dst);
    // With a buffer still bound, GL would read the pointers below as offsets into that buffer.
    state.unbindBuffers();
    if (draw.texture) {
        state.bindTexture2D(texture);
        state.enableVertexAttribs(kVertexAttribFlagPosition | kVertexAttribFlagTexCoords);
        glVertexAttribPointer(kVertexAttribTexCoords, 2, GL_FLOAT, GL_FALSE, 0, draw.texCoords);
    } else {
        // Also switches off the colour and texture coordinate arrays a quad draw enabled, whose
        // pointers do not belong to this mesh.
        state.enableVertexAttribs(kVertexAttribFlagPosition);
    }
    glVertexAttribPointer(kVertexAttribPosition, 2, GL_FLOAT, GL_FALSE, 0, draw.positions);
    setLineWidth(draw.lineWidth);
    // The value goes to GL unchanged, so the enumerators of the primitive type must equal GL's own
    // modes.
    const auto mode = static_cast<GLenum>(draw.primitive);
    // An indexed mesh ignores first, count and runs.
    if (draw.indices) {
        if (draw.indexCount > 0)
            glDrawElements(mode, GLsizei(draw.indexCount), GL_UNSIGNED_SHORT, draw.indices);
        return;
    }
    // Runs lie one after another and are drawn apart, so strips do not join: first 0, count 4 and
    // runs 3 start at vertices 0, 4 and 8.
    for (std::size_t run = 0; run < draw.runs; ++run)
        glDrawArrays(mode, GLint(draw.first + run * draw.count), GLsizei(draw.count));
}

// --- State ---------------------------------------------------------------------------------

void GLRenderBackend::resetState() {
    glDisable(GL_DEPTH_TEST);
    // Called for a new or restored context too: the cache forgets what it believed first, and
    // the blend goes through it so that both agree.
    GLStateCache& state = GLStateCache::getInstance();
    state.invalidate();
    // The source factor of one expects colours already multiplied by their alpha.
    state.blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0, 0, 0, 1);
    lineWidth_ = -1;
}

// Changes nothing in GL; it only makes the next request of each kind reach it.
void GLRenderBackend::forgetState() {
    GLStateCache::getInstance().invalidate();
    lineWidth_ = -1;
}

void GLRenderBackend::contextLost() {
    // The names died with the context: forget them without deleting.
    vertexBuffer_ = indexBuffer_ = 0;
    // Zero capacities make the next quad draw allocate storage and rebuild the indices; new buffer
    // names alone would have no storage to write to.
    vertexCapacity_ = indexCapacity_ = 0;
    forgetState();
}

}  // namespace eng
