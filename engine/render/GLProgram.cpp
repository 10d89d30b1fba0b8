/*
 * Compiles a shader program through the renderer's back end, looks up its common uniforms and
 * keeps its sources so that it can be built again in a new context. Both initWithSources and
 * reload end in build(), which also notes the context generation the program belongs to. Each
 * instance is listed in a registry from construction to destruction, whether its build succeeded
 * or not.
 */
#include "engine/render/GLProgram.h"

#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace eng {

namespace {

// Never destroyed: caches that are static objects too release their entries at exit, after
// a static registry would already be gone.
std::vector<GLProgram*>& registry() {
    static auto* programs = new std::vector<GLProgram*>();
    return *programs;
}

}  // namespace

GLProgram::GLProgram() {
    registry().push_back(this);
}

GLProgram::~GLProgram() {
    auto& programs = registry();
    programs.erase(std::remove(programs.begin(), programs.end(), this), programs.end());
    Renderer& renderer = Renderer::getInstance();
    // A name from an earlier context is not deleted: the current context may have given the same
    // number to another program.
    if (program_ && generation_ == renderer.getContextGeneration())
        renderer.backend().deleteProgram(program_);
}

// This is the registry itself, so creating or destroying a program while walking it invalidates
// the iterators.
const std::vector<GLProgram*>& GLProgram::livePrograms() {
    return registry();
}

// On failure the new object is released at once and null returned. On success it is autoreleased,
// so a caller that keeps it must retain it.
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

bool GLProgram::reload() {
    // The old name is dropped without deleting it. If the build fails, program_ stays 0 and
    // getUniformLocation answers -1.
    program_ = 0;
    return build();
}

bool GLProgram::build() {
    Renderer& renderer = Renderer::getInstance();
    RenderBackend& backend = renderer.backend();
    const unsigned program = backend.createProgram(vertexSource_, fragmentSource_);
    if (!program) return false;
    program_ = program;
    generation_ = renderer.getContextGeneration();
    uniforms_.mvp = backend.uniformLocation(program, "u_MVPMatrix");
    uniforms_.sampler = backend.uniformLocation(program, "u_texture");
    uniforms_.color = backend.uniformLocation(program, "u_color");
    uniforms_.pointSize = backend.uniformLocation(program, "u_pointSize");
    uniforms_.alphaThreshold = backend.uniformLocation(program, "u_alpha_value");
    return true;
}

int GLProgram::getUniformLocation(const char* name) const {
    return program_ ? Renderer::getInstance().backend().uniformLocation(program_, name) : -1;
}

}  // namespace eng
