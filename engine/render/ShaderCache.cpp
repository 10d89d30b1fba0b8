/*
 * Supplies GL programs by name from a map, compiling a built-in one from the GLSL sources below
 * the first time its key is asked for. Lookups go from getProgram to createDefault, which searches
 * the table of built-ins and stores what it builds. The batch's two usual programs are also
 * remembered as raw pointers, so code that changes the map resets them. After a context loss the
 * existing program objects are reloaded in place, then missing built-ins are added.
 */
#include "engine/render/ShaderCache.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace {

constexpr const char* kTag = "ShaderCache";

constexpr const char* kPositionTextureColorVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

constexpr const char* kPositionTextureColorFrag = R"(
precision mediump float;
varying lowp vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

// The test reads the texture's own alpha, before the vertex colour is applied, so fading a node
// does not change which texels are cut. The bound is inclusive: with u_alpha_value at 0.5, a texel
// of alpha 0.5 is discarded and one of 0.6 is drawn.
constexpr const char* kAlphaTestFrag = R"(
precision mediump float;
varying lowp vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_alpha_value;
void main() {
    vec4 texColor = texture2D(u_texture, v_texCoord);
    if (texColor.a <= u_alpha_value) discard;
    gl_FragColor = texColor * v_color;
}
)";

constexpr const char* kPositionTextureVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

constexpr const char* kPositionTextureFrag = R"(
precision mediump float;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

constexpr const char* kPositionColorVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_color;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color;
}
)";

constexpr const char* kPositionColorFrag = R"(
precision mediump float;
varying lowp vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

constexpr const char* kPositionUColorVert = R"(
attribute vec4 a_position;
uniform mat4 u_MVPMatrix;
uniform float u_pointSize;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    gl_PointSize = u_pointSize;
}
)";

constexpr const char* kPositionUColorFrag = R"(
precision mediump float;
uniform vec4 u_color;
void main() {
    gl_FragColor = u_color;
}
)";

struct DefaultProgram {
    const char* key;
    const char* vertex;
    const char* fragment;
};

// The alpha test row shares its vertex shader with the first row, so a change to that shader's
// varyings must suit both fragment shaders.
constexpr DefaultProgram kDefaults[] = {
    {GLProgram::kPositionTextureColor, kPositionTextureColorVert, kPositionTextureColorFrag},
    {GLProgram::kPositionTexture, kPositionTextureVert, kPositionTextureFrag},
    {GLProgram::kPositionColor, kPositionColorVert, kPositionColorFrag},
    {GLProgram::kPositionTextureColorAlphaTest, kPositionTextureColorVert, kAlphaTestFrag},
    {GLProgram::kPositionUColor, kPositionUColorVert, kPositionUColorFrag},
};

}  // namespace

GLProgram* ShaderCache::createDefault(std::string_view key) {
    for (const DefaultProgram& d : kDefaults) {
        // One side is a string_view, so this compares characters, not pointers.
        if (key != d.key) continue;
        GLProgram* program = GLProgram::createWithSources(d.vertex, d.fragment);
        if (!program) {
            ENG_LOG_ERROR(kTag, "cannot build the default program %s", d.key);
            return nullptr;
        }
        programs_[std::string(key)] = program;
        // The store above may have released a program these raw pointers still named.
        batchPrograms_[0] = batchPrograms_[1] = nullptr;
        return program;
    }
    return nullptr;
}

GLProgram* ShaderCache::getProgram(std::string_view key) {
    auto it = programs_.find(key);
    if (it != programs_.end()) return it->second.get();
    if (GLProgram* program = createDefault(key)) return program;
    // A string_view need not end in a zero byte, hence the explicit length.
    ENG_LOG_ERROR(kTag, "no program named %.*s", int(key.size()), key.data());
    return nullptr;
}

GLProgram* ShaderCache::getBatchProgram(bool textured) {
    // A reference to the slot, so the result is remembered. On an empty cache, getProgram clears
    // both slots while building, and the assignment then fills this one. A failed build leaves
    // null, so the next call tries again.
    GLProgram*& program = batchPrograms_[textured ? 1 : 0];
    if (!program)
        program = getProgram(textured ? GLProgram::kPositionTextureColor : GLProgram::kPositionColor);
    return program;
}

void ShaderCache::addProgram(GLProgram* program, const std::string& key) {
    ENG_FAIL_COND(program == nullptr);
    programs_[key] = program;
    batchPrograms_[0] = batchPrograms_[1] = nullptr;
}

void ShaderCache::loadDefaultShaders() {
    // Keys already present are skipped, which keeps a program a caller added under a default's
    // key.
    for (const DefaultProgram& d : kDefaults)
        if (programs_.find(std::string_view(d.key)) == programs_.end()) createDefault(d.key);
}

void ShaderCache::reloadDefaultShaders() {
    // Called after a context loss: the batch's buffers and every cached binding went with it.
    Renderer::getInstance().invalidateGLObjects();
    // A copy: nothing is created or destroyed while rebuilding, but stay safe if it were.
    const std::vector<GLProgram*> live = GLProgram::livePrograms();
    for (GLProgram* program : live) program->reload();
    // Runs after the reloads, so programs created here are not built twice.
    loadDefaultShaders();
}

void ShaderCache::purge() {
    programs_.clear();
    batchPrograms_[0] = batchPrograms_[1] = nullptr;
}

}  // namespace eng
