#pragma once
// Remembers what is bound in the GL context (texture per unit, program, blend function,
// enabled vertex attributes, buffers) so that redundant calls are skipped. Code that talks to
// GL behind the cache's back, and every context loss, must call invalidate().
#include <GLES2/gl2.h>

#include <cstdint>

namespace eng {

// Attribute locations every engine program binds before linking.
enum VertexAttrib : GLuint { kVertexAttribPosition = 0, kVertexAttribColor = 1, kVertexAttribTexCoords = 2 };
enum VertexAttribFlags : uint32_t {
    kVertexAttribFlagNone = 0,
    kVertexAttribFlagPosition = 1u << kVertexAttribPosition,
    kVertexAttribFlagColor = 1u << kVertexAttribColor,
    kVertexAttribFlagTexCoords = 1u << kVertexAttribTexCoords,
    kVertexAttribFlagPosColorTex =
        kVertexAttribFlagPosition | kVertexAttribFlagColor | kVertexAttribFlagTexCoords,
};

class GLStateCache {
  public:
    static GLStateCache& getInstance();

    void bindTexture2D(GLuint name) { bindTexture2DN(0, name); }
    void bindTexture2DN(unsigned unit, GLuint name);
    // Deletes the texture and forgets it wherever it was bound.
    void deleteTexture(GLuint name);
    GLuint boundTexture2D(unsigned unit = 0) const { return unit < kTextureUnits ? boundTextures_[unit] : 0; }

    void useProgram(GLuint program);
    void deleteProgram(GLuint program);
    GLuint currentProgram() const { return program_; }

    // (GL_ONE, GL_ZERO) turns blending off; anything else turns it on.
    void blendFunc(GLenum src, GLenum dst);
    // Enables exactly the attributes in flags (bits of VertexAttribFlags) and disables the rest.
    void enableVertexAttribs(uint32_t flags);
    uint32_t enabledVertexAttribs() const { return attribFlags_; }

    void bindArrayBuffer(GLuint buffer);
    void bindElementBuffer(GLuint buffer);
    // Client-side vertex arrays need no buffer bound; a batch left its own bound.
    void unbindBuffers() {
        bindArrayBuffer(0);
        bindElementBuffer(0);
    }

    // Forgets everything: the next call of each kind goes to GL.
    void invalidate();

  private:
    GLStateCache() { invalidate(); }
    static constexpr unsigned kTextureUnits = 8;
    // A value no GL name has, so that the first call after invalidate() always reaches GL.
    static constexpr GLuint kUnknown = 0xFFFFFFFFu;

    GLuint boundTextures_[kTextureUnits];
    unsigned activeUnit_ = kUnknown;
    GLuint program_ = kUnknown;
    GLenum blendSrc_ = kUnknown, blendDst_ = kUnknown;
    int blendEnabled_ = -1;
    uint32_t attribFlags_ = 0;
    bool attribsKnown_ = false;
    GLuint arrayBuffer_ = kUnknown, elementBuffer_ = kUnknown;
};

}  // namespace eng
