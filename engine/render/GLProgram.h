#pragma once
// A linked GLSL ES program with the engine's fixed attribute locations and built-in uniforms
// (the MVP matrix, the sampler on unit 0, a uniform colour, the alpha-test threshold, the
// point size). It keeps its sources, so reload() rebuilds it in a new context under the same
// object: whoever holds a program keeps a working one across a context loss.
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <GLES2/gl2.h>

#include <string>
#include <vector>

namespace eng {

class GLProgram : public Ref {
  public:
    // Names of the default programs in the ShaderCache.
    static constexpr const char* kPositionTextureColor = "ShaderPositionTextureColor";
    static constexpr const char* kPositionTexture = "ShaderPositionTexture";
    static constexpr const char* kPositionColor = "ShaderPositionColor";
    static constexpr const char* kPositionTextureColorAlphaTest = "ShaderPositionTextureColorAlphaTest";
    static constexpr const char* kPositionUColor = "ShaderPositionUColor";

    // Attribute names bound to kVertexAttribPosition / Color / TexCoords.
    static constexpr const char* kAttributeNamePosition = "a_position";
    static constexpr const char* kAttributeNameColor = "a_color";
    static constexpr const char* kAttributeNameTexCoord = "a_texCoord";

    static GLProgram* createWithSources(const std::string& vertexSource, const std::string& fragmentSource);
    ~GLProgram() override;

    bool initWithSources(const std::string& vertexSource, const std::string& fragmentSource);
    // Compiles and links the kept sources again, for a new context (old names are not deleted:
    // they died with the old context).
    bool reload();

    GLuint getProgram() const { return program_; }
    void use();
    // u_MVPMatrix from the renderer's projection and model-view, u_texture = 0.
    void setUniformsForBuiltins();
    void setUniformsForBuiltins(const Mat4& modelView);

    GLint getUniformLocation(const char* name) const;
    void setUniformColor(const Color4F& color);
    void setUniformPointSize(float size);
    void setUniformAlphaThreshold(float alpha);
    void setUniformLocationWith1i(GLint location, GLint value);
    void setUniformLocationWith1f(GLint location, GLfloat value);
    void setUniformLocationWith2f(GLint location, GLfloat a, GLfloat b);
    void setUniformLocationWith4f(GLint location, GLfloat a, GLfloat b, GLfloat c, GLfloat d);
    void setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrix, GLsizei count = 1);

    // Every live program, so a context loss can rebuild those no cache holds any more.
    static const std::vector<GLProgram*>& livePrograms();

  private:
    GLProgram();
    bool build();

    std::string vertexSource_, fragmentSource_;
    GLuint program_ = 0;
    unsigned long long generation_ = 0;
    GLint mvpLocation_ = -1, samplerLocation_ = -1, colorLocation_ = -1, pointSizeLocation_ = -1,
          alphaLocation_ = -1;
};

}  // namespace eng
