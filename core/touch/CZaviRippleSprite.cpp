#include "core/touch/CZaviRippleSprite.h"

#include "core/scene/Layout.h"

#include "engine/Director.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The sine's argument is formed in double precision with this 2π, the sine taken in single.
constexpr double kTwoPi = 6.283185307179586;
// Strength of the displacement per unit of ripple strength.
constexpr float kDisplacementScale = 0.1f;
// Touch ripples carry this design size's ratio in their texture centre.
constexpr float kCentreDesignWidth = 320.0f;
constexpr float kCentreDesignHeight = 480.0f;

float sineOf(double argument) {
    return std::sin(static_cast<float>(argument));
}

float clampTo(float value, float high) {
    // NaN never reaches the GPU: it reads as the low end.
    if (!(value > 0)) return 0;
    return value < high ? value : high;
}

}  // namespace

CZaviRippleSprite* CZaviRippleSprite::rippleSpriteWithFile(const std::string& path) {
    auto* sprite = new CZaviRippleSprite();
    if (!sprite->initWithFile(path)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

CZaviRippleSprite::~CZaviRippleSprite() = default;

bool CZaviRippleSprite::initWithFile(const std::string& path) {
    m_pProgram = eng::ShaderCache::getInstance().getProgram(eng::GLProgram::kPositionTexture);
    eng::Texture2D* texture = path.empty() ? nullptr : eng::TextureCache::getInstance().addImage(path);
    if (!texture) return false;
    m_pTexture = texture;
    m_nQuadCountX = kDefaultQuadCountX;
    m_nQuadCountY = kDefaultQuadCountY;
    tesselate();
    scheduleUpdate();
    return true;
}

void CZaviRippleSprite::tesselate() {
    m_vertice.clear();
    m_textureCoordinate.clear();
    m_rippleCoordinate.clear();
    m_edgeVertice.clear();
    // A grid needs at least one quad each way; anything less gives empty arrays, not a bad size.
    const int columns = std::max(m_nQuadCountX, 0), rows = std::max(m_nQuadCountY, 0);
    m_nVerticesPrStrip = 2 * (columns + 1);
    m_nBuffSize = columns > 0 ? m_nVerticesPrStrip * rows : 0;
    if (m_pTexture) {
        m_fContentWidth = m_pTexture->getContentSize().width;
        m_fContentHeight = m_pTexture->getContentSize().height;
        m_fMaxS = m_pTexture->getMaxS();
        m_fMaxT = m_pTexture->getMaxT();
    }
    const auto size = static_cast<std::size_t>(m_nBuffSize);
    m_vertice.resize(size);
    m_textureCoordinate.resize(size);
    m_rippleCoordinate.resize(size);
    m_edgeVertice.resize(size);
    if (m_nBuffSize == 0) return;

    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x <= columns; ++x) {
            for (int upper = 0; upper < 2; ++upper) {
                const std::size_t i = static_cast<std::size_t>(y * m_nVerticesPrStrip + 2 * x + upper);
                const int line = y + upper;
                const float u = static_cast<float>(x) / static_cast<float>(columns);
                const float v = static_cast<float>(line) / static_cast<float>(rows);
                m_vertice[i] = {u * m_fContentWidth, v * m_fContentHeight};
                m_textureCoordinate[i] = {u * m_fMaxS, m_fMaxT - v * m_fMaxT};
                const bool edge =
                    x == 0 || x == columns || (y == 0 && upper == 0) || (y == rows - 1 && upper == 1);
                m_edgeVertice[i] = edge ? 1 : 0;
            }
        }
    }
}

RipplePoint CZaviRippleSprite::textureCoordinateOf(const RipplePoint& p) const {
    // A zero-size picture maps every point to the origin instead of dividing by zero.
    const float s = m_fContentWidth != 0 ? p.x / m_fContentWidth * m_fMaxS : 0;
    const float t = m_fContentHeight != 0 ? m_fMaxT - p.y / m_fContentHeight * m_fMaxT : m_fMaxT;
    return {s, t};
}

void CZaviRippleSprite::addRipple(const eng::Vec2& p, RIPPLE_TYPE type, float strength) {
    _rippleData ripple;
    ripple.parent = true;
    ripple.rippleType = type;
    ripple.center = {p.x, p.y};
    const RipplePoint mapped = textureCoordinateOf(ripple.center);
    const float k = scaleMaxR(kCentreDesignWidth, kCentreDesignHeight);
    ripple.centerCoordinate = {k * mapped.x, k * mapped.y};
    ripple.maxRadius = kRippleMaxRadius;
    ripple.strength = strength;
    ripple.runningTime = 0;
    ripple.currentRadius = 0;
    ripple.cycle = kRippleCycle;
    ripple.lifespan = kRippleLifespan;
    m_rippleList.push_back(ripple);
}

void CZaviRippleSprite::addRippleChild(_rippleData* source, RIPPLE_CHILD side) {
    if (!source || side < RIPPLE_CHILD_LEFT || side >= RIPPLE_CHILD_COUNT) return;
    _rippleData child = *source;
    child.parent = false;
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    const float x = source->center.x, y = source->center.y;
    switch (side) {
        case RIPPLE_CHILD_LEFT:
            child.center = {-x, y};
            break;
        case RIPPLE_CHILD_TOP:
            child.center = {x, 2 * window.height - y};
            break;
        case RIPPLE_CHILD_RIGHT:
            child.center = {2 * window.width - x, y};
            break;
        default:
            child.center = {x, -y};
            break;
    }
    child.centerCoordinate = textureCoordinateOf(child.center);
    child.strength = 2 * source->strength;
    source->childCreated[side] = true;
    m_rippleList.push_back(child);
}

bool CZaviRippleSprite::arraysMatch() const {
    const auto size = static_cast<std::size_t>(std::max(m_nBuffSize, 0));
    return m_vertice.size() >= size && m_textureCoordinate.size() >= size &&
           m_rippleCoordinate.size() >= size && m_edgeVertice.size() >= size;
}

void CZaviRippleSprite::applyRipple(const _rippleData& ripple) {
    const float radius = ripple.currentRadius;
    // A front of radius 0 covers only its centre, where d / radius is 0 / 0: nothing moves.
    if (!(radius > 0)) return;
    for (int n = 0; n < m_nBuffSize; ++n) {
        const auto i = static_cast<std::size_t>(n);
        if (m_edgeVertice[i]) continue;
        const float dx = ripple.center.x - m_vertice[i].x, dy = ripple.center.y - m_vertice[i].y;
        const float d = std::sqrt(dx * dx + dy * dy);
        if (!(d <= radius)) continue;

        float s;
        if (ripple.rippleType == RIPPLE_TYPE_PULSE) {
            s = sineOf(kTwoPi * ripple.runningTime / ripple.cycle);
        } else {
            const float behind = radius - d;
            s = sineOf(kTwoPi * behind / ripple.maxRadius * ripple.lifespan / ripple.cycle);
            if (ripple.rippleType != RIPPLE_TYPE_WAVE) {
                // At the front (behind = 0) q is infinite: full amplitude.
                const float q = ripple.maxRadius * ripple.cycle / ripple.lifespan / behind;
                s *= q > 1 ? 1.0f : q * q;
            }
        }
        const float a = (1 - d / radius) * s * (1 - ripple.runningTime / ripple.lifespan) *
                        kDisplacementScale * ripple.strength;

        RipplePoint& tc = m_rippleCoordinate[i];
        const float ex = tc.x - ripple.centerCoordinate.x, ey = tc.y - ripple.centerCoordinate.y;
        const float e = std::sqrt(ex * ex + ey * ey);
        // On the texture centre there is no direction to move along: the vertex stays.
        if (!(e > 0)) continue;
        const float moved = a / e;
        tc.x = clampTo(tc.x + ex * moved, m_fMaxS);
        tc.y = clampTo(tc.y + ey * moved, m_fMaxT);
    }
}

void CZaviRippleSprite::update(float dt) {
    if (m_rippleList.empty() || !arraysMatch()) return;
    std::copy_n(m_textureCoordinate.begin(), m_nBuffSize, m_rippleCoordinate.begin());
    const eng::Size window = eng::Director::getInstance()->getWinSize();

    // Newest first; children appended on the way are first visited in the next step.
    auto it = std::prev(m_rippleList.end());
    while (true) {
        const bool oldest = it == m_rippleList.begin();
        const auto older = oldest ? m_rippleList.end() : std::prev(it);
        _rippleData& ripple = *it;
        applyRipple(ripple);
        // The radius trails the age by one step.
        ripple.currentRadius = ripple.runningTime * ripple.maxRadius / ripple.lifespan;
        ripple.runningTime += dt;
        if (ripple.runningTime >= ripple.lifespan) {
            m_rippleList.erase(it);
        } else if (ripple.parent) {
            const float distance[RIPPLE_CHILD_COUNT] = {ripple.center.x, window.height - ripple.center.y,
                                                        window.width - ripple.center.x, ripple.center.y};
            for (int side = RIPPLE_CHILD_LEFT; side < RIPPLE_CHILD_COUNT; ++side) {
                if (!ripple.childCreated[side] && ripple.currentRadius > distance[side])
                    addRippleChild(&ripple, static_cast<RIPPLE_CHILD>(side));
            }
        }
        if (oldest) break;
        it = older;
    }
}

void CZaviRippleSprite::draw() {
    if (m_nBuffSize <= 0 || !arraysMatch() || !m_pProgram) return;
    eng::Renderer& renderer = eng::Renderer::getInstance();
    // Whatever is batched goes first, so the order on screen stays.
    renderer.flush();
    eng::GLStateCache& state = eng::GLStateCache::getInstance();
    m_pProgram->use();
    m_pProgram->setUniformsForBuiltins();
    state.blendFunc(eng::BlendFunc::alphaPremultiplied().src, eng::BlendFunc::alphaPremultiplied().dst);
    state.unbindBuffers();
    if (m_pTexture) {
        state.bindTexture2D(m_pTexture->getName());
        state.enableVertexAttribs(eng::kVertexAttribFlagPosition | eng::kVertexAttribFlagTexCoords);
    } else {
        state.enableVertexAttribs(eng::kVertexAttribFlagPosition);
    }
    glVertexAttribPointer(eng::kVertexAttribPosition, 2, GL_FLOAT, GL_FALSE, 0, m_vertice.data());
    if (m_pTexture) {
        const RipplePoint* coordinates =
            m_rippleList.empty() ? m_textureCoordinate.data() : m_rippleCoordinate.data();
        glVertexAttribPointer(eng::kVertexAttribTexCoords, 2, GL_FLOAT, GL_FALSE, 0, coordinates);
    }
    // Rows the arrays really hold, should a setter have changed the counts since tesselate.
    const int rows = m_nVerticesPrStrip > 0 ? std::min(m_nQuadCountY, m_nBuffSize / m_nVerticesPrStrip) : 0;
    for (int y = 0; y < rows; ++y)
        glDrawArrays(GL_TRIANGLE_STRIP, y * m_nVerticesPrStrip, m_nVerticesPrStrip);
    renderer.countDrawCall();
}
