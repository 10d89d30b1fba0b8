/*
 * Draws the frames of a FrameRecording again with plain GL calls. init() does the work that is
 * needed once: two programs, one static index buffer, one vertex buffer big enough for the largest
 * frame, and a texture with framebuffer for each recorded target. frame() then uploads one frame's
 * vertices and walks its ops in order, so passes into a target come before the draws that sample
 * it just as they were recorded. The recording is used by pointer, so it must outlive the replay
 * and gain no frames or targets after init(). All calls, the destructor included, need the GL
 * context to be current.
 */
#include "bench/support/FrameReplay.h"

#include <algorithm>
#include <cstddef>

namespace benchsupport {

namespace {

// Quad corners are numbered with 16-bit indices, so this can be at most 16384: the last quad then
// uses 65532 to 65535.
constexpr std::size_t kMaxQuadsPerDraw = eng::RenderBackend::kMaxQuadsPerDraw;
// Fixed attribute locations, bound in link(), let one pointAttributes() call serve either program.
constexpr GLuint kPosition = 0, kColor = 1, kTexCoord = 2;
constexpr GLsizei kStride = sizeof(eng::V3F_C4B_T2F);

// Shared by both programs. Positions arrive with three components and GL fills in w = 1.
const char* const kVertexShader =
    "attribute vec4 a_position; attribute vec4 a_color; attribute vec2 a_texCoord;\n"
    "uniform mat4 u_mvp; uniform float u_pointSize; varying vec4 v_color; varying vec2 v_texCoord;\n"
    "void main() { gl_Position = u_mvp * a_position; gl_PointSize = u_pointSize; v_color = a_color;\n"
    "  v_texCoord = a_texCoord; }\n";
const char* const kTexturedShader =
    "precision mediump float; uniform sampler2D u_texture; varying vec4 v_color; varying vec2 v_texCoord;\n"
    "void main() { gl_FragColor = texture2D(u_texture, v_texCoord) * v_color; }\n";
// For ops without a texture: the vertex colour is the whole result, with no sampling.
const char* const kColoredShader =
    "precision mediump float; varying vec4 v_color; varying vec2 v_texCoord;\n"
    "void main() { gl_FragColor = v_color; }\n";

// The compile status is not read here; a shader that did not compile makes the link fail, which
// link() does check.
GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// Gives one format for both the internal and the pixel format of glTexImage2D, which OpenGL ES 2
// requires to match.
void formatOf(eng::PixelFormat format, GLenum& glFormat, GLenum& type) {
    type = GL_UNSIGNED_BYTE;
    switch (format) {
        case eng::PixelFormat::RGB888:
            glFormat = GL_RGB;
            return;
        case eng::PixelFormat::A8:
            glFormat = GL_ALPHA;
            return;
        case eng::PixelFormat::RGBA8888:
            break;
    }
    glFormat = GL_RGBA;
}

void setBlend(eng::BlendFunc blend) {
    // As the engine's state cache does: "one, zero" is no blending at all.
    if (blend == eng::BlendFunc::disable()) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    glBlendFunc(blend.src, blend.dst);
}

void scissor(const eng::PixelRect& rect) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x, rect.y, rect.width, rect.height);
}

// Recorded indices count from their op's first vertex, and OpenGL ES 2 has no base vertex for
// indexed draws, so the attribute pointers move instead: with firstVertex 8, index 0 reads vertex
// 8 of the buffer. The vertex buffer must be bound, or the offsets would be taken as memory
// addresses.
void pointAttributes(std::size_t firstVertex) {
    const std::size_t base = firstVertex * sizeof(eng::V3F_C4B_T2F);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(base + offsetof(eng::V3F_C4B_T2F, x)));
    // Normalized, so bytes 0 to 255 reach the shader as 0 to 1.
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                          reinterpret_cast<const void*>(base + offsetof(eng::V3F_C4B_T2F, color)));
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(base + offsetof(eng::V3F_C4B_T2F, u)));
}

}  // namespace

// Returns an empty Program when linking fails, which init() notices by its name.
FrameReplay::Program FrameReplay::link(const char* fragmentSource) {
    Program program;
    program.name = glCreateProgram();
    const GLuint v = compile(GL_VERTEX_SHADER, kVertexShader),
                 f = compile(GL_FRAGMENT_SHADER, fragmentSource);
    glAttachShader(program.name, v);
    glAttachShader(program.name, f);
    // Locations bound by name take effect only at the next link, so these calls must come before
    // glLinkProgram.
    glBindAttribLocation(program.name, kPosition, "a_position");
    glBindAttribLocation(program.name, kColor, "a_color");
    glBindAttribLocation(program.name, kTexCoord, "a_texCoord");
    glLinkProgram(program.name);
    // Still attached, the shaders are only marked for deletion here and go when the program does.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint linked = 0;
    glGetProgramiv(program.name, GL_LINK_STATUS, &linked);
    if (!linked) {
        glDeleteProgram(program.name);
        return Program{};
    }
    program.mvp = glGetUniformLocation(program.name, "u_mvp");
    program.pointSize = glGetUniformLocation(program.name, "u_pointSize");
    return program;
}

// Returns false if a program does not link, the recording has no frames or a target's framebuffer
// is incomplete. What was made up to then is left to the destructor; frame() may be called only
// after true.
bool FrameReplay::init(const FrameRecording& recording, GLuint windowFramebuffer, int width, int height) {
    recording_ = &recording;
    windowFramebuffer_ = windowFramebuffer;
    width_ = width;
    height_ = height;
    textured_ = link(kTexturedShader);
    colored_ = link(kColoredShader);
    if (!textured_.name || !colored_.name || recording.frames().empty()) return false;

    // The shared quad indices, then every frame's own mesh indices.
    std::size_t quads = 0, vertices = 0;
    for (const FrameRecording::Frame& frame : recording.frames()) {
        vertices = std::max(vertices, frame.vertices.size());
        for (const FrameRecording::Op& op : frame.ops)
            if (op.kind == FrameRecording::OpKind::Quads) quads = std::max(quads, op.vertexCount / 4);
    }
    // Merged ops can hold more quads than one draw may take. frame() splits them and reuses the
    // same indices for every piece, so no more than one draw's worth is needed.
    quads = std::clamp<std::size_t>(quads, 1, kMaxQuadsPerDraw);
    std::vector<GLushort> indices;
    for (std::size_t i = 0; i < quads; ++i) {
        const auto base = GLushort(i * 4);
        // Two triangles sharing the edge between corners 1 and 2. The second quad gets 4, 5, 6, 5,
        // 7, 6.
        for (int k : {0, 1, 2, 1, 3, 2}) indices.push_back(GLushort(base + k));
    }
    for (const FrameRecording::Frame& frame : recording.frames()) {
        // Where this frame's mesh indices begin in the common buffer: with 2 shared quads (12
        // indices) and 6 indices in frame 0, the bases are 12 for frame 0 and 18 for frame 1.
        frameIndexBase_.push_back(indices.size());
        indices.insert(indices.end(), frame.indices.begin(), frame.indices.end());
    }
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // Reserves room only; frame() fills it. Sized for the largest frame, so each upload fits
    // without a new allocation.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(std::max<std::size_t>(vertices, 1) * sizeof(eng::V3F_C4B_T2F)),
                 nullptr, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);

    // The loop below binds each new framebuffer, so the caller's binding is saved and put back on
    // both ways out.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    for (const FrameRecording::Target& recorded : recording.targets()) {
        Target target;
        GLenum format = GL_RGBA, type = GL_UNSIGNED_BYTE;
        formatOf(recorded.format, format, type);
        glGenTextures(1, &target.texture);
        glBindTexture(GL_TEXTURE_2D, target.texture);
        // There are no mipmaps, and GL's default minifying filter would need them. Clamping also
        // matters: OpenGL ES 2 cannot sample a texture whose sides are not powers of two with
        // repeat wrapping.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), std::max(recorded.width, 1),
                     std::max(recorded.height, 1), 0, format, type, nullptr);
        glGenFramebuffers(1, &target.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture, 0);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        // Stored before the check's result is acted on, so the destructor frees an incomplete
        // target too. The order matches the recording's targets, which lets op.target index both
        // lists.
        targets_.push_back(target);
        if (!complete) {
            glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    glBindTexture(GL_TEXTURE_2D, 0);
    drawsPerFrame_.assign(recording.frames().size(), 0);
    return true;
}

// The tests for zero let this run after an init() that stopped halfway.
FrameReplay::~FrameReplay() {
    for (const Target& target : targets_) {
        if (target.framebuffer) glDeleteFramebuffers(1, &target.framebuffer);
        if (target.texture) glDeleteTextures(1, &target.texture);
    }
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    if (textured_.name) glDeleteProgram(textured_.name);
    if (colored_.name) glDeleteProgram(colored_.name);
}

// Other textures are used by the engine's own GL name, so they must still exist and be visible in
// the current context; the recording holds them until its clear().
GLuint FrameReplay::textureFor(const eng::Texture2D* texture) const {
    if (!texture) return 0;
    const GLuint name = texture->getName();
    // What the engine drew into a target is sampled from the replay's own drawing of it.
    const std::vector<FrameRecording::Target>& targets = recording_->targets();
    for (std::size_t i = targets.size(); i-- > 0;) {
        const FrameRecording::Target& target = targets[i];
        if (target.engineTexture == name && target.width == texture->getPixelsWide() &&
            target.height == texture->getPixelsHigh() && target.format == texture->getPixelFormat())
            return targets_[i].texture;
    }
    return name;
}

unsigned int FrameReplay::frame(std::size_t index) {
    const std::vector<FrameRecording::Frame>& frames = recording_->frames();
    if (frames.empty()) return 0;
    // Wraps around, so a caller can keep counting up: with 3 frames, index 7 draws frame 1.
    index %= frames.size();
    const FrameRecording::Frame& frame = frames[index];
    unsigned int draws = 0;

    // As the director starts a frame (colour only: nothing draws with the depth test).
    glBindFramebuffer(GL_FRAMEBUFFER, windowFramebuffer_);
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    // Set before the clear because glClear obeys the scissor: a partial frame must leave the rest
    // of the window as it was.
    if (frame.startsScissored) scissor(frame.startScissor);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    if (!frame.vertices.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(frame.vertices.size() * sizeof(eng::V3F_C4B_T2F)),
                        frame.vertices.data());
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kColor);
    glEnableVertexAttribArray(kTexCoord);
    glActiveTexture(GL_TEXTURE0);

    // No program yet, so the first draw binds one; later ops switch only when the program changes.
    GLuint current = 0;
    for (const FrameRecording::Op& op : frame.ops) {
        switch (op.kind) {
            case FrameRecording::OpKind::Clear:
                glClearColor(op.color.r, op.color.g, op.color.b, op.color.a);
                glClear(GL_COLOR_BUFFER_BIT | (op.depth ? GL_DEPTH_BUFFER_BIT : 0));
                // Here continue moves on to the next op. Only Quads and Draw ops break out of the
                // switch and reach the drawing code below.
                continue;
            case FrameRecording::OpKind::Target:
                if (op.target == FrameRecording::kWindow) {
                    glBindFramebuffer(GL_FRAMEBUFFER, windowFramebuffer_);
                    // The window takes the size given to init() and not the recorded viewport.
                    glViewport(0, 0, width_, height_);
                } else {
                    glBindFramebuffer(GL_FRAMEBUFFER, targets_[op.target].framebuffer);
                    glViewport(op.viewport[0], op.viewport[1], op.viewport[2], op.viewport[3]);
                }
                continue;
            case FrameRecording::OpKind::Scissor:
                if (op.scissored) {
                    scissor(op.scissor);
                } else {
                    glDisable(GL_SCISSOR_TEST);
                }
                continue;
            case FrameRecording::OpKind::Quads:
            case FrameRecording::OpKind::Draw:
                break;
        }
        const Program& program = op.texture ? textured_ : colored_;
        if (program.name != current) {
            glUseProgram(program.name);
            current = program.name;
        }
        // Uniforms belong to a program, so the matrix is set for each op, after the right program
        // is bound.
        glUniformMatrix4fv(program.mvp, 1, GL_FALSE, op.mvp.m);
        setBlend(op.blend);
        glBindTexture(GL_TEXTURE_2D, textureFor(op.texture.get()));
        if (op.kind == FrameRecording::OpKind::Quads) {
            const std::size_t quads = op.vertexCount / 4;
            // Each piece moves the attribute pointers on and starts again at index 0 of the
            // buffer, where the shared quad indices lie. With kMaxQuadsPerDraw + 1 quads, the
            // second call draws one quad.
            for (std::size_t first = 0; first < quads; first += kMaxQuadsPerDraw) {
                const std::size_t count = std::min(kMaxQuadsPerDraw, quads - first);
                pointAttributes(op.firstVertex + first * 4);
                glDrawElements(GL_TRIANGLES, GLsizei(count * 6), GL_UNSIGNED_SHORT, nullptr);
                ++draws;
            }
            continue;
        }
        pointAttributes(op.firstVertex);
        // The cast relies on the values of eng::Primitive being GL's own mode numbers.
        const auto mode = static_cast<GLenum>(op.primitive);
        if (mode == GL_POINTS) glUniform1f(program.pointSize, op.pointSize);
        const bool lines = mode == GL_LINES || mode == GL_LINE_STRIP || mode == GL_LINE_LOOP;
        if (lines) glLineWidth(op.lineWidth);
        if (op.indexCount > 0) {
            // A byte offset into the index buffer: frame base 12 and firstIndex 6 give index 18,
            // at byte 36.
            const std::size_t offset = (frameIndexBase_[index] + op.firstIndex) * sizeof(GLushort);
            glDrawElements(mode, GLsizei(op.indexCount), GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(offset));
        } else {
            glDrawArrays(mode, 0, GLsizei(op.vertexCount));
        }
        // Line width is context state, so it goes back to GL's default before anything else draws
        // lines.
        if (lines) glLineWidth(1);
        ++draws;
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glUseProgram(0);
    // The last ops may have left the scissor on or blending off, so both end in a fixed state
    // whatever was replayed.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Replaces the frame's earlier count, so replaying it again does not add up.
    drawsPerFrame_[index] = draws;
    return draws;
}

// Averages over all recorded frames, and one not replayed yet counts as 0: with 2 frames and only
// one drawn, at 3 draws, this gives 1.5. Replay each frame once before reading it.
double FrameReplay::drawsPerFrame() const {
    if (drawsPerFrame_.empty()) return 0;
    double total = 0;
    for (unsigned int draws : drawsPerFrame_) total += draws;
    return total / double(drawsPerFrame_.size());
}

}  // namespace benchsupport
