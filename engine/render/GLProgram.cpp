/*
 * Builds GL programs from source text and sends uniform values to them. createWithSources() leads
 * through initWithSources() to build(), and reload() runs the same build() on the kept sources in
 * a new context. Binding goes through GLStateCache, which drops redundant switches. The uniform
 * setters write to whichever program is current, so use() has to come before them. Each object
 * enters a shared registry when constructed and leaves it when destroyed.
 */
#include "engine/render/GLProgram.h"

#include "engine/base/Log.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace eng {

namespace {

constexpr const char* kTag = "GLProgram";

// Never destroyed: caches that are static objects too release their entries at exit, after
// a static registry would already be gone.
std::vector<GLProgram*>& registry() {
    static auto* programs = new std::vector<GLProgram*>();
    return *programs;
}

// Returns a compiled shader that the caller must delete, or 0 with nothing left to free. A compile
// error is logged, cut to 1023 characters by the buffer.
GLuint compile(GLenum type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    if (!shader) return 0;
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = "";
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        ENG_LOG_ERROR(kTag, "%s shader does not compile: %s",
                      type == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLProgram::GLProgram() {
    registry().push_back(this);
}

// The GL name is deleted only if it was made in the current context generation: after a loss the
// same number may belong to a new object. Deleting through the cache makes it forget the name if
// it was current.
GLProgram::~GLProgram() {
    auto& programs = registry();
    programs.erase(std::remove(programs.begin(), programs.end(), this), programs.end());
    if (generation_ == Renderer::getInstance().getContextGeneration())
        GLStateCache::getInstance().deleteProgram(program_);
}

// This is the registry itself, not a copy: creating or destroying a program while walking it can
// invalidate the iterators.
const std::vector<GLProgram*>& GLProgram::livePrograms() {
    return registry();
}

GLProgram* GLProgram::createWithSources(const std::string& vertexSource, const std::string& fragmentSource) {
    auto* program = new GLProgram();
    if (!program->initWithSources(vertexSource, fragmentSource)) {
        program->release();
        return nullptr;
    }
    program->autorelease();
    return program;
}

bool GLProgram::initWithSources(const std::string& vertexSource, const std::string& fragmentSource) {
    vertexSource_ = vertexSource;
    fragmentSource_ = fragmentSource;
    return build();
}

// Zeroing the name first means that a failed rebuild leaves 0 here instead of a name from the old
// context.
bool GLProgram::reload() {
    program_ = 0;
    return build();
}

bool GLProgram::build() {
    GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource_);
    // After a vertex failure the fragment shader is not compiled, so only the first error is
    // logged.
    GLuint fragment = vertex ? compile(GL_FRAGMENT_SHADER, fragmentSource_) : 0;
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Attribute locations take effect at the next link, so they must be bound before
    // glLinkProgram().
    glBindAttribLocation(program, kVertexAttribPosition, kAttributeNamePosition);
    glBindAttribLocation(program, kVertexAttribColor, kAttributeNameColor);
    glBindAttribLocation(program, kVertexAttribTexCoords, kAttributeNameTexCoord);
    glLinkProgram(program);
    // The program keeps the compiled code; the shader objects are not needed any more.
    glDetachShader(program, vertex);
    glDetachShader(program, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = "";
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        ENG_LOG_ERROR(kTag, "program does not link: %s", log);
        glDeleteProgram(program);
        return false;
    }
    // Reached only after a successful link. A uniform the linked program does not use gets
    // location -1, which the setters below skip.
    program_ = program;
    generation_ = Renderer::getInstance().getContextGeneration();
    mvpLocation_ = glGetUniformLocation(program, "u_MVPMatrix");
    samplerLocation_ = glGetUniformLocation(program, "u_texture");
    colorLocation_ = glGetUniformLocation(program, "u_color");
    pointSizeLocation_ = glGetUniformLocation(program, "u_pointSize");
    alphaLocation_ = glGetUniformLocation(program, "u_alpha_value");
    // A new name may equal the one the cache thinks is current.
    GLStateCache::getInstance().invalidate();
    use();
    // glUniform calls act on the current program, hence use() just before. The value stays with
    // the program, so one call per link is enough.
    if (samplerLocation_ >= 0) glUniform1i(samplerLocation_, 0);
    return true;
}

void GLProgram::use() {
    GLStateCache::getInstance().useProgram(program_);
}

void GLProgram::setUniformsForBuiltins() {
    setUniformsForBuiltins(Renderer::getInstance().getModelView());
}

// Expects this program to be current already. The product applies the model-view to a vertex first
// and the projection second.
void GLProgram::setUniformsForBuiltins(const Mat4& modelView) {
    if (mvpLocation_ < 0) return;
    const Mat4 mvp = Renderer::getInstance().getProjection() * modelView;
    glUniformMatrix4fv(mvpLocation_, 1, GL_FALSE, mvp.m);
}

GLint GLProgram::getUniformLocation(const char* name) const {
    return program_ ? glGetUniformLocation(program_, name) : -1;
}

void GLProgram::setUniformColor(const Color4F& color) {
    setUniformLocationWith4f(colorLocation_, color.r, color.g, color.b, color.a);
}
void GLProgram::setUniformPointSize(float size) {
    setUniformLocationWith1f(pointSizeLocation_, size);
}
void GLProgram::setUniformAlphaThreshold(float alpha) {
    setUniformLocationWith1f(alphaLocation_, alpha);
}

void GLProgram::setUniformLocationWith1i(GLint location, GLint value) {
    if (location >= 0) glUniform1i(location, value);
}
void GLProgram::setUniformLocationWith1f(GLint location, GLfloat value) {
    if (location >= 0) glUniform1f(location, value);
}
void GLProgram::setUniformLocationWith2f(GLint location, GLfloat a, GLfloat b) {
    if (location >= 0) glUniform2f(location, a, b);
}
void GLProgram::setUniformLocationWith4f(GLint location, GLfloat a, GLfloat b, GLfloat c, GLfloat d) {
    if (location >= 0) glUniform4f(location, a, b, c, d);
}
// Reads count matrices of 16 floats each, in column-major order, since GL is told not to
// transpose.
void GLProgram::setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrix, GLsizei count) {
    if (location >= 0) glUniformMatrix4fv(location, count, GL_FALSE, matrix);
}

}  // namespace eng
