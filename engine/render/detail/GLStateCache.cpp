/*
 * Setters compare a request with what was last sent to GL and skip the call when the two match.
 * After invalidate() the remembered values are ones no real request equals, or are flagged as
 * unknown, so the next request gets through. This holds only while other code that changes the
 * same state calls invalidate() afterwards.
 */
#include "engine/render/detail/GLStateCache.h"

namespace eng {

namespace {
constexpr unsigned kMaxTrackedAttribs = 8;
}

GLStateCache& GLStateCache::getInstance() {
    static GLStateCache cache;
    return cache;
}

void GLStateCache::bindTexture2DN(unsigned unit, GLuint name) {
    // Units past the array have no remembered texture, so they are bound on each call.
    if (unit >= kTextureUnits) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, name);
        activeUnit_ = unit;
        return;
    }
    if (boundTextures_[unit] == name) return;
    if (activeUnit_ != unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        activeUnit_ = unit;
    }
    glBindTexture(GL_TEXTURE_2D, name);
    boundTextures_[unit] = name;
}

void GLStateCache::deleteTexture(GLuint name) {
    if (name == 0) return;
    // GL may give a deleted name to a new texture; if it were still remembered, binding the new
    // one would be skipped.
    for (GLuint& bound : boundTextures_)
        if (bound == name) bound = kUnknown;
    glDeleteTextures(1, &name);
}

void GLStateCache::useProgram(GLuint program) {
    if (program == program_) return;
    glUseProgram(program);
    program_ = program;
}

void GLStateCache::deleteProgram(GLuint program) {
    if (program == 0) return;
    // Forgotten for the same reason as a deleted texture: the name may come back.
    if (program_ == program) program_ = kUnknown;
    glDeleteProgram(program);
}

void GLStateCache::blendFunc(GLenum src, GLenum dst) {
    const bool enable = !(src == GL_ONE && dst == GL_ZERO);
    if (int(enable) != blendEnabled_) {
        if (enable)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        blendEnabled_ = enable;
    }
    // While blending is off the factors are neither sent nor changed here, so the remembered pair
    // stays true for when it is turned on again.
    if (enable && (src != blendSrc_ || dst != blendDst_)) {
        glBlendFunc(src, dst);
        blendSrc_ = src;
        blendDst_ = dst;
    }
}

void GLStateCache::enableVertexAttribs(uint32_t flags) {
    for (unsigned i = 0; i < kMaxTrackedAttribs; ++i) {
        const uint32_t bit = 1u << i;
        const bool want = (flags & bit) != 0;
        const bool have = (attribFlags_ & bit) != 0;
        // After invalidate() all eight are set once. Later only differences are: going from flags
        // 7 to 1 disables attributes 1 and 2 and leaves 0 alone.
        if (attribsKnown_ && want == have) continue;
        if (want)
            glEnableVertexAttribArray(i);
        else
            glDisableVertexAttribArray(i);
    }
    attribFlags_ = flags;
    attribsKnown_ = true;
}

void GLStateCache::bindArrayBuffer(GLuint buffer) {
    if (buffer == arrayBuffer_) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    arrayBuffer_ = buffer;
}

void GLStateCache::bindElementBuffer(GLuint buffer) {
    if (buffer == elementBuffer_) return;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    elementBuffer_ = buffer;
}

void GLStateCache::invalidate() {
    for (GLuint& bound : boundTextures_) bound = kUnknown;
    activeUnit_ = kUnknown;
    program_ = kUnknown;
    blendSrc_ = blendDst_ = kUnknown;
    blendEnabled_ = -1;
    attribFlags_ = 0;
    attribsKnown_ = false;
    arrayBuffer_ = elementBuffer_ = kUnknown;
}

}  // namespace eng
