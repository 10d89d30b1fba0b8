#pragma once
// A particle system drawn as textured, coloured and rotated squares: every live particle goes
// out in one draw of its own. The vertex storage is sized once for the capacity, so a steady
// frame allocates nothing.
#include "engine/particles/ParticleSystem.h"
#include "engine/render/GLProgram.h"

#include <vector>

namespace eng {

class ParticleSystemQuad : public ParticleSystem {
  public:
    static ParticleSystemQuad* createWithTotalParticles(unsigned int numberOfParticles);
    // A particle definition file (XML property list), found through FileUtils; nullptr when it
    // cannot be read (a log line says why).
    static ParticleSystemQuad* create(const std::string& plistFile);
    // From a parsed definition file; plistPath names it in log lines and locates its texture.
    static ParticleSystemQuad* createWithDictionary(const Dictionary& dictionary,
                                                    const std::string& plistPath);
    ~ParticleSystemQuad() override;

    void setTexture(Texture2D* texture) override;
    // Draws only this part of the texture (in points).
    void setTextureWithRect(Texture2D* texture, const Rect& rect);
    void draw() override;

    // The quads of the last draw, in the system's own space (for tests).
    const V3F_C4B_T2F_Quad* getQuads() const { return quads_.data(); }

  protected:
    ParticleSystemQuad() = default;
    bool allocateParticles(unsigned int capacity) override;
    void updateTexCoords();
    // Writes the live particles' quads; returns how many.
    unsigned int fillQuads();

    std::vector<V3F_C4B_T2F_Quad> quads_;
    Rect textureRect_;
    bool hasTextureRect_ = false;
    float u0_ = 0, v0_ = 0, u1_ = 1, v1_ = 1;
    RefPtr<GLProgram> program_;
};

}  // namespace eng
