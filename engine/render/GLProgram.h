#pragma once
// A linked GLSL ES program with the engine's fixed attribute locations and built-in uniforms
// (the MVP matrix, the sampler on unit 0, a uniform colour, the alpha-test threshold, the
// point size), which the back end sets for each draw. It keeps its sources, so reload()
// rebuilds it in a new context under the same object: whoever holds a program keeps a working
// one across a context loss.
#include "engine/base/Ref.h"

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

    // Attribute names bound to the position, colour and texture coordinate locations.
    static constexpr const char* kAttributeNamePosition = "a_position";
    static constexpr const char* kAttributeNameColor = "a_color";
    static constexpr const char* kAttributeNameTexCoord = "a_texCoord";

    static GLProgram* createWithSources(const std::string& vertexSource, const std::string& fragmentSource);
    ~GLProgram() override;

    bool initWithSources(const std::string& vertexSource, const std::string& fragmentSource);
    // Compiles and links the kept sources again, for a new context (old names are not deleted:
    // they died with the old context).
    bool reload();

    // The back end's name of the program; 0 when it was not built.
    unsigned getProgram() const { return program_; }
    // Where the built-in uniforms are; -1 for those the program does not have.
    struct Uniforms {
        int mvp = -1, sampler = -1, color = -1, pointSize = -1, alphaThreshold = -1;
    };
    const Uniforms& uniforms() const { return uniforms_; }
    int getUniformLocation(const char* name) const;

    // Every live program, so a context loss can rebuild those no cache holds any more.
    static const std::vector<GLProgram*>& livePrograms();

  private:
    GLProgram();
    bool build();

    std::string vertexSource_, fragmentSource_;
    unsigned program_ = 0;
    unsigned long long generation_ = 0;
    Uniforms uniforms_;
};

}  // namespace eng
