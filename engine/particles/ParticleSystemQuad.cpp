/*
 * Builds one quad per live particle and passes them all to the renderer in a single call. Each
 * draw recomputes corners and colours from the particles, while the texture coordinates are cached
 * and recomputed when a texture is set. allocateParticles must have sized quads_ first, because
 * fillQuads indexes it without a bounds check.
 */
#include "engine/particles/ParticleSystemQuad.h"

#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"

#include <cmath>

namespace eng {

namespace {

// Written as !(v > 0) so that NaN also gives 0; both ends are cut off before the cast, since
// converting an out-of-range float is undefined. Adding 0.5 rounds to nearest: 0.5 becomes 127.5 +
// 0.5 = 128.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(!(v > 0) ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f);
}

}  // namespace

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(unsigned int numberOfParticles) {
    auto* system = new ParticleSystemQuad();
    if (!system->initWithTotalParticles(numberOfParticles)) {
        delete system;
        return nullptr;
    }
    // Reached only after init has succeeded, so the delete above never hits an object that the
    // autorelease pool also holds.
    system->autorelease();
    return system;
}

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    auto* system = new ParticleSystemQuad();
    if (!system->initWithFile(plistFile)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

ParticleSystemQuad* ParticleSystemQuad::createWithDictionary(const Dictionary& dictionary,
                                                             const std::string& plistPath) {
    auto* system = new ParticleSystemQuad();
    if (!system->initWithDictionary(dictionary, plistPath)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

ParticleSystemQuad::~ParticleSystemQuad() = default;

bool ParticleSystemQuad::allocateParticles(unsigned int capacity) {
    if (!ParticleSystem::allocateParticles(capacity)) return false;
    quads_.assign(capacity, V3F_C4B_T2F_Quad{});
    return true;
}

void ParticleSystemQuad::setTexture(Texture2D* texture) {
    // Drops any earlier sub-rectangle, so the whole texture is used. updateTexCoords must follow
    // the base call because it reads texture_.
    hasTextureRect_ = false;
    ParticleSystem::setTexture(texture);
    updateTexCoords();
}

void ParticleSystemQuad::setTextureWithRect(Texture2D* texture, const Rect& rect) {
    ParticleSystem::setTexture(texture);
    textureRect_ = rect;
    hasTextureRect_ = true;
    updateTexCoords();
}

// Scales the rectangle from points to texture coordinates: with width 64, maxS 0.5 and a rectangle
// from x 16 to 32, u runs from 0.125 to 0.25. A content size of zero takes the full extent
// instead, which avoids dividing by zero.
void ParticleSystemQuad::updateTexCoords() {
    u0_ = v0_ = 0;
    u1_ = v1_ = 1;
    if (!texture_) return;
    const float maxS = texture_->getMaxS(), maxT = texture_->getMaxT();
    const Size size = texture_->getContentSize();
    if (hasTextureRect_ && size.width > 0 && size.height > 0) {
        u0_ = textureRect_.getMinX() / size.width * maxS;
        u1_ = textureRect_.getMaxX() / size.width * maxS;
        v0_ = textureRect_.getMinY() / size.height * maxT;
        v1_ = textureRect_.getMaxY() / size.height * maxT;
    } else {
        u1_ = maxS;
        v1_ = maxT;
    }
}

unsigned int ParticleSystemQuad::fillQuads() {
    const OriginFrame frame = originFrame();
    const float opacity = displayedOpacity_ / 255.0f;
    const float tintR = displayedColor_.r / 255.0f, tintG = displayedColor_.g / 255.0f,
                tintB = displayedColor_.b / 255.0f;
    // Texture rows run from the top (v0) down; editors that count from the bottom flip them.
    const float top = yCoordFlipped_ < 0 ? v1_ : v0_;
    const float bottom = yCoordFlipped_ < 0 ? v0_ : v1_;
    for (unsigned int i = 0; i < particleCount_; ++i) {
        const Particle& p = particles_[i];
        const Vec2 at = positionInNodeSpace(p, frame);
        const float half = p.size * 0.5f;
        V3F_C4B_T2F_Quad& quad = quads_[i];

        float a = p.color.a * opacity;
        float r = p.color.r * tintR, g = p.color.g * tintG, b = p.color.b * tintB;
        // Premultiplies by the alpha that already includes the opacity, so fading scales the
        // colour too: red 1 at alpha 0.5 and half opacity becomes 0.25.
        if (opacityModifyRGB_) {
            r *= a;
            g *= a;
            b *= a;
        }
        const Color4B colour{toByte(r), toByte(g), toByte(b), toByte(a)};

        auto corner = [&](V3F_C4B_T2F& v, float x, float y, float u, float t) {
            v.x = at.x + x;
            v.y = at.y + y;
            v.z = vertexZ_;
            v.color = colour;
            v.u = u;
            v.v = t;
        };
        if (p.rotation != 0) {
            // Spin is clockwise, like node rotation.
            const float radians = -degreesToRadians(p.rotation);
            // With half folded in, each corner is a plain sum of c and s. At 90 degrees c is about
            // 0 and s is -half, so the top left corner lands at (half, half), a clockwise quarter
            // turn.
            const float c = std::cos(radians) * half, s = std::sin(radians) * half;
            corner(quad.bl, -c + s, -s - c, u0_, bottom);
            corner(quad.br, c + s, s - c, u1_, bottom);
            corner(quad.tl, -c - s, -s + c, u0_, top);
            corner(quad.tr, c - s, s + c, u1_, top);
        } else {
            corner(quad.bl, -half, -half, u0_, bottom);
            corner(quad.br, half, -half, u1_, bottom);
            corner(quad.tl, -half, half, u0_, top);
            corner(quad.tr, half, half, u1_, top);
        }
    }
    return particleCount_;
}

void ParticleSystemQuad::draw() {
    if (!texture_ || particleCount_ == 0) return;
    // Looked up on the first draw and then kept; while the lookup yields nothing, each later draw
    // tries again.
    if (!program_) program_ = ShaderCache::getInstance().getProgram(GLProgram::kPositionTextureColor);
    if (!program_) return;
    const unsigned int count = fillQuads();
    Renderer::getInstance().drawQuadsUnbatched(texture_.get(), program_.get(), blendFunc_, quads_.data(),
                                               count);
}

}  // namespace eng
