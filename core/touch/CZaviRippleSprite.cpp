#include "core/touch/CZaviRippleSprite.h"

#include "core/services/Layout.h"

#include "engine/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace {

// The sine's argument is formed in double precision with this 2π, the sine taken in single.
constexpr double kTwoPi = 6.283185307179586;
// Strength of the displacement per unit of ripple strength.
constexpr float kDisplacementScale = 0.1f;
// Touch ripples carry this design size's ratio in their texture centre.
constexpr float kCentreDesignWidth = 320.0f;
constexpr float kCentreDesignHeight = 480.0f;

float clampTo(float value, float high) {
    // NaN never reaches the GPU: it reads as the low end.
    if (!(value > 0)) return 0;
    return value < high ? value : high;
}

// The step's inner loop takes this many grid points at a time: a fixed count the compiler
// turns into vector code without a scalar tail, at -O2 as at -O3.
constexpr int kLanes = 4;
// Widening of the rows and columns a front can reach, relative to its radius: the distance's
// rounding lets a point up to 7e-4 of the radius beyond the exact chord count as within.
constexpr double kReachSlack = 2e-3;
// 16-bit indices reach this many vertices.
constexpr int kMaxIndexedVertices = 65536;

// The sine of a single-precision argument in single precision, without a branch, so that the
// step's loop runs in vector registers: within one unit in the last place of the true sine
// (as the C library's single-precision sine) for the phases the ripples make, |x| < 70, and
// accurate far beyond. The argument is reduced by π/2 in double (so nothing is lost near the
// zeros); the quadrant picks the sine or the cosine series of the remainder, |r| ≤ π/4.
inline float singleSine(float argument) {
    constexpr double kTwoOverPi = 0.63661977236758134;
    // Adding and subtracting 1.5 × 2^52 rounds to the nearest integer.
    constexpr double kRound = 6755399441055744.0;
    constexpr double kHalfPiHigh = 1.57079632673412561417;
    constexpr double kHalfPiLow = 6.07710050650619224932e-11;
    const double x = argument;
    const double n = (x * kTwoOverPi + kRound) - kRound;
    const float r = static_cast<float>((x - n * kHalfPiHigh) - n * kHalfPiLow);
    // The quadrant as n − 4 round(n / 4), one of −2 … 2.
    const double fourths = (n * 0.25 + kRound) - kRound;
    const float quadrant = static_cast<float>(n - 4 * fourths);
    const float r2 = r * r;
    const float sine =
        r + r * r2 * (-1.0f / 6 + r2 * (1.0f / 120 + r2 * (-1.0f / 5040 + r2 * (1.0f / 362880))));
    const float cosine =
        1 +
        r2 * (-0.5f + r2 * (1.0f / 24 + r2 * (-1.0f / 720 + r2 * (1.0f / 40320 + r2 * (-1.0f / 3628800)))));
    // sin(r + nπ/2): sin r, cos r, −sin r, −cos r for n mod 4 = 0, 1, 2, 3.
    const bool odd = ((quadrant > 0.5f) & (quadrant < 1.5f)) | ((quadrant < -0.5f) & (quadrant > -1.5f));
    const bool negative = (quadrant < -0.5f) | (quadrant > 1.5f);
    const float value = odd ? cosine : sine;
    return negative ? -value : value;
}

// The wave's sine: its argument formed in double, the sine taken in single precision.
float sineOf(double argument) {
    return singleSine(static_cast<float>(argument));
}

enum class Wave { Pulse, Travelling, Damped };

// What one ripple's pass needs, read out of its record once.
struct RipplePass {
    float centerX, centerY, radius;
    float centerS, centerT;
    float strength;
    // 1 − age / lifespan, and maxRadius × cycle / lifespan, in the order the wave forms them.
    float fade, wavelength;
    // The pulse's sine, the same for every point.
    float pulse;
    double maxRadius, lifespan, cycle;
    // 2π / maxRadius × lifespan / cycle.
    double phaseScale;
    float maxS, maxT;
};

// Bounds of the phase formed the long way around the one-product phase y.
constexpr double kPhaseAbove = 1 + 0x1p-48, kPhaseBelow = 1 - 0x1p-48;

// One block of kLanes grid points of one line: the wave value, the displacement along the line
// from the ripple's texture centre, the clamp. Points beyond the front keep their coordinates,
// as does a point on the texture centre.
template <Wave kWave>
void applyToBlock(const RipplePass& ripple, float dySquared, const float* __restrict columnX,
                  float* __restrict s, float* __restrict t) {
    const RipplePass r = ripple;
    float distance[kLanes], phase[kLanes];
    int recompute = 0;
    // Both loops stay loops (not unrolled) so that each is vectorised as one.
#pragma GCC unroll 1
    for (int k = 0; k < kLanes; ++k) {
        const float dx = r.centerX - columnX[k];
        distance[k] = std::sqrt(dx * dx + dySquared);
        if constexpr (kWave != Wave::Pulse) {
            // The phase is 2π × behind / maxRadius × lifespan / cycle in double, rounded to single.
            // One product with the constants' quotient rounds to the same single value unless the
            // double lies at a rounding boundary (about once in 10^7 points): then the block
            // forms it the long way.
            const double y = static_cast<double>(r.radius - distance[k]) * r.phaseScale;
            const float rounded = static_cast<float>(y);
            // The long way lies within y × 2^-50; if both ends of a wider interval round to the
            // same single value, so does it.
            const bool same = (static_cast<float>(y * kPhaseAbove) == rounded) &
                              (static_cast<float>(y * kPhaseBelow) == rounded);
            phase[k] = rounded;
            recompute |= static_cast<int>(!same);
        }
    }
    if constexpr (kWave != Wave::Pulse) {
        if (recompute) {
            for (int k = 0; k < kLanes; ++k) {
                const float behind = r.radius - distance[k];
                phase[k] = static_cast<float>(kTwoPi * behind / r.maxRadius * r.lifespan / r.cycle);
            }
        }
    }
#pragma GCC unroll 1
    for (int k = 0; k < kLanes; ++k) {
        const float d = distance[k];
        float wave;
        if constexpr (kWave == Wave::Pulse) {
            wave = r.pulse;
        } else {
            wave = singleSine(phase[k]);
            if constexpr (kWave == Wave::Damped) {
                // At the front (behind = 0) q is infinite: full amplitude.
                const float q = r.wavelength / (r.radius - d);
                wave *= q > 1 ? 1.0f : q * q;
            }
        }
        const float a = (1 - d / r.radius) * wave * r.fade * kDisplacementScale * r.strength;
        const float ts = s[k], tt = t[k];
        const float es = ts - r.centerS, et = tt - r.centerT;
        const float e = std::sqrt(es * es + et * et);
        const float moved = a / e;
        float ns = ts + es * moved, nt = tt + et * moved;
        // NaN reads as the low end, as in clampTo.
        ns = ns > 0 ? (ns < r.maxS ? ns : r.maxS) : 0;
        nt = nt > 0 ? (nt < r.maxT ? nt : r.maxT) : 0;
        const bool take = (d <= r.radius) & (e > 0);
        s[k] = take ? ns : ts;
        t[k] = take ? nt : tt;
    }
}

// The 2D part of a model-view matrix: the surface is flat, as sprites are.
eng::AffineTransform affineFromMat4(const eng::Mat4& m) {
    return {m.m[0], m.m[1], m.m[4], m.m[5], m.m[12], m.m[13]};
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
    eng::ShaderCache& shaders = eng::ShaderCache::getInstance();
    m_pProgram = shaders.getProgram(eng::GLProgram::kPositionTexture);
    m_pQuadProgram = shaders.getProgram(eng::GLProgram::kPositionTextureColor);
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
    m_bLattice = false;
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

    // Positions and rest coordinates of column x and grid line j, the same for every strip
    // vertex on that point.
    auto u = [&](int x) { return static_cast<float>(x) / static_cast<float>(columns); };
    auto v = [&](int line) { return static_cast<float>(line) / static_cast<float>(rows); };
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x <= columns; ++x) {
            for (int upper = 0; upper < 2; ++upper) {
                const std::size_t i = static_cast<std::size_t>(y * m_nVerticesPrStrip + 2 * x + upper);
                const int line = y + upper;
                m_vertice[i] = {u(x) * m_fContentWidth, v(line) * m_fContentHeight};
                m_textureCoordinate[i] = {u(x) * m_fMaxS, m_fMaxT - v(line) * m_fMaxT};
                const bool edge =
                    x == 0 || x == columns || (y == 0 && upper == 0) || (y == rows - 1 && upper == 1);
                m_edgeVertice[i] = edge ? 1 : 0;
            }
        }
    }

    m_nLatticeColumns = columns;
    m_nLatticeLines = rows;
    // Room for a block that starts at the last column.
    m_nLatticeStride = columns + kLanes;
    const auto stride = static_cast<std::size_t>(m_nLatticeStride);
    const auto lines = static_cast<std::size_t>(rows + 1);
    m_latticeX.assign(stride, 0);
    m_restS.assign(stride, 0);
    for (int x = 0; x <= columns; ++x) {
        const auto i = static_cast<std::size_t>(x);
        m_latticeX[i] = u(x) * m_fContentWidth;
        m_restS[i] = u(x) * m_fMaxS;
    }
    // Padding repeats the last column: lanes of a block past it work on finite values that are
    // never kept.
    for (std::size_t i = static_cast<std::size_t>(columns) + 1; i < stride; ++i)
        m_latticeX[i] = m_latticeX[i - 1];
    m_latticeY.resize(lines);
    m_restT.resize(lines);
    for (int line = 0; line <= rows; ++line) {
        m_latticeY[static_cast<std::size_t>(line)] = v(line) * m_fContentHeight;
        m_restT[static_cast<std::size_t>(line)] = m_fMaxT - v(line) * m_fMaxT;
    }
    m_workS.resize(stride * lines);
    m_workT.resize(stride * lines);
    for (std::size_t j = 0; j < lines; ++j) {
        std::copy(m_restS.begin(), m_restS.end(), m_workS.begin() + static_cast<std::ptrdiff_t>(j * stride));
        std::fill_n(m_workT.begin() + static_cast<std::ptrdiff_t>(j * stride), stride, m_restT[j]);
    }
    m_lineTouched.assign(lines, 0);
    m_lineWasTouched.assign(lines, 0);
    m_bScatterAll = true;
    m_bLattice = true;

    // The strips as triangles, in the order and winding the strips give them.
    m_indices.clear();
    if (m_nBuffSize <= kMaxIndexedVertices) {
        m_indices.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns) * 6);
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < columns; ++x) {
                const auto base = static_cast<uint16_t>(y * m_nVerticesPrStrip + 2 * x);
                const uint16_t quad[6] = {base,
                                          static_cast<uint16_t>(base + 1),
                                          static_cast<uint16_t>(base + 2),
                                          static_cast<uint16_t>(base + 2),
                                          static_cast<uint16_t>(base + 1),
                                          static_cast<uint16_t>(base + 3)};
                m_indices.insert(m_indices.end(), std::begin(quad), std::end(quad));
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

void CZaviRippleSprite::setTexture(eng::Texture2D* texture) {
    if (texture == m_pTexture.get()) return;
    m_pTexture = texture;
    // Render on demand: the picture changed without a step.
    eng::Director::setNeedsRedraw();
}

bool CZaviRippleSprite::latticeMatches() const {
    return m_bLattice && m_nBuffSize > 0 && m_nVerticesPrStrip == 2 * (m_nLatticeColumns + 1) &&
           m_nBuffSize == m_nVerticesPrStrip * m_nLatticeLines && arraysMatch();
}

void CZaviRippleSprite::applyRippleToLattice(const _rippleData& ripple) {
    // A front of radius 0 covers only its centre, where d / radius is 0 / 0: nothing moves.
    if (!(ripple.currentRadius > 0)) return;
    RipplePass pass;
    pass.centerX = ripple.center.x;
    pass.centerY = ripple.center.y;
    pass.radius = ripple.currentRadius;
    pass.centerS = ripple.centerCoordinate.x;
    pass.centerT = ripple.centerCoordinate.y;
    pass.strength = ripple.strength;
    pass.fade = 1 - ripple.runningTime / ripple.lifespan;
    pass.wavelength = ripple.maxRadius * ripple.cycle / ripple.lifespan;
    pass.pulse = sineOf(kTwoPi * ripple.runningTime / ripple.cycle);
    pass.maxRadius = ripple.maxRadius;
    pass.lifespan = ripple.lifespan;
    pass.cycle = ripple.cycle;
    pass.phaseScale = kTwoPi / pass.maxRadius * pass.lifespan / pass.cycle;
    pass.maxS = m_fMaxS;
    pass.maxT = m_fMaxT;

    const double radius = pass.radius;
    const double reach = radius * (1 + kReachSlack), radiusSquared = radius * radius,
                 slack = radius * kReachSlack;
    const std::size_t stride = static_cast<std::size_t>(m_nLatticeStride);
    // The first column at or beyond x (beyond x only, when past): what a binary search of the
    // column positions gives, found from the even spacing and corrected by a step or two.
    const float* columnX = m_latticeX.data();
    const std::size_t points = static_cast<std::size_t>(m_nLatticeColumns) + 1;
    const float perColumn =
        m_fContentWidth > 0 ? static_cast<float>(m_nLatticeColumns) / m_fContentWidth : 0.0f;
    const auto firstColumnFrom = [&](double x, bool past = false) {
        const auto before = [&](std::size_t i) {
            const double column = columnX[i];
            return past ? !(x < column) : column < x;
        };
        float guess = static_cast<float>(x) * perColumn;
        // NaN reads as 0.
        guess = guess > 0 ? guess : 0;
        // The guess is the answer or one short of it; the step to it is taken without a branch,
        // and the loops, which then hardly ever run, make sure.
        const auto limit = static_cast<float>(points - 1);
        auto i = static_cast<std::size_t>(guess < limit ? guess : limit);
        i += static_cast<std::size_t>(before(i));
        while (i < points && before(i)) ++i;
        while (i > 0 && !before(i - 1)) --i;
        return i;
    };
    const auto lastColumn = static_cast<std::size_t>(m_nLatticeColumns);
    // The outer lines never move.
    for (int line = 1; line < m_nLatticeLines; ++line) {
        const float dy = pass.centerY - m_latticeY[static_cast<std::size_t>(line)];
        if (!(std::fabs(dy) <= reach)) continue;
        // The columns within the front on this line, widened for the rounding of d.
        const double halfWidth = std::sqrt(std::max(0.0, radiusSquared - double(dy) * double(dy))) + slack;
        const std::size_t first = firstColumnFrom(pass.centerX - halfWidth);
        const std::size_t to = firstColumnFrom(pass.centerX + halfWidth, true);
        if (first >= to) continue;
        m_lineTouched[static_cast<std::size_t>(line)] = 1;
        // Column 0 never moves; neither does the last one, which a block may run over and
        // which is put back after the line.
        const std::size_t from = std::max<std::size_t>(first, 1);
        const float dySquared = dy * dy;
        float* s = &m_workS[static_cast<std::size_t>(line) * stride];
        float* t = &m_workT[static_cast<std::size_t>(line) * stride];
        const std::size_t end = std::min(to, lastColumn);
        for (std::size_t block = from; block < end; block += kLanes) {
            const float* x = &m_latticeX[block];
            if (ripple.rippleType == RIPPLE_TYPE_PULSE)
                applyToBlock<Wave::Pulse>(pass, dySquared, x, s + block, t + block);
            else if (ripple.rippleType == RIPPLE_TYPE_WAVE)
                applyToBlock<Wave::Travelling>(pass, dySquared, x, s + block, t + block);
            else
                applyToBlock<Wave::Damped>(pass, dySquared, x, s + block, t + block);
        }
        s[lastColumn] = m_restS[lastColumn];
        t[lastColumn] = m_restT[static_cast<std::size_t>(line)];
    }
}

void CZaviRippleSprite::applyRippleToEveryVertex(const _rippleData& ripple) {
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
    const bool lattice = latticeMatches();
    const std::size_t stride = static_cast<std::size_t>(m_nLatticeStride);
    if (lattice) {
        // Only the lines the last step moved differ from the rest coordinates.
        std::swap(m_lineTouched, m_lineWasTouched);
        for (int line = 0; line <= m_nLatticeLines; ++line) {
            const auto j = static_cast<std::size_t>(line);
            m_lineTouched[j] = 0;
            if (!m_lineWasTouched[j]) continue;
            const auto row = static_cast<std::ptrdiff_t>(j * stride);
            std::copy(m_restS.begin(), m_restS.end(), m_workS.begin() + row);
            std::fill_n(m_workT.begin() + row, stride, m_restT[j]);
        }
    } else {
        std::copy_n(m_textureCoordinate.begin(), m_nBuffSize, m_rippleCoordinate.begin());
    }
    const eng::Size window = eng::Director::getInstance()->getWinSize();

    // Newest first; children appended on the way are first visited in the next step.
    auto it = std::prev(m_rippleList.end());
    while (true) {
        const bool oldest = it == m_rippleList.begin();
        const auto older = oldest ? m_rippleList.end() : std::prev(it);
        _rippleData& ripple = *it;
        if (lattice)
            applyRippleToLattice(ripple);
        else
            applyRippleToEveryVertex(ripple);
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

    if (lattice) {
        // Each inner grid line is the top of one strip and the bottom of the next; a line goes
        // out when it moved in this step or in the last one (it is back at rest now).
        const auto strip = static_cast<std::size_t>(m_nVerticesPrStrip);
        const auto points = static_cast<std::size_t>(m_nLatticeColumns) + 1;
        RipplePoint* out = m_rippleCoordinate.data();
        for (int line = 0; line <= m_nLatticeLines; ++line) {
            const auto j = static_cast<std::size_t>(line);
            if (!m_bScatterAll && !m_lineTouched[j] && !m_lineWasTouched[j]) continue;
            const float* s = &m_workS[j * stride];
            const float* t = &m_workT[j * stride];
            if (line > 0) {
                RipplePoint* upper = out + (j - 1) * strip + 1;
                for (std::size_t x = 0; x < points; ++x) upper[2 * x] = {s[x], t[x]};
            }
            if (line < m_nLatticeLines) {
                RipplePoint* lower = out + j * strip;
                for (std::size_t x = 0; x < points; ++x) lower[2 * x] = {s[x], t[x]};
            }
        }
        m_bScatterAll = false;
    }
}

int CZaviRippleSprite::drawableRows() const {
    return m_nVerticesPrStrip > 0 ? std::min(m_nQuadCountY, m_nBuffSize / m_nVerticesPrStrip) : 0;
}

void CZaviRippleSprite::draw() {
    if (m_nBuffSize <= 0 || !arraysMatch() || !m_pProgram) return;
    // Undistorted, the grid is one picture: a quad the renderer batches like a sprite's.
    if (m_rippleList.empty() && m_pTexture && m_pQuadProgram && latticeMatches() &&
        drawableRows() == m_nLatticeLines) {
        drawQuad();
        return;
    }
    drawMesh();
}

void CZaviRippleSprite::drawQuad() {
    const float left = m_latticeX[0], right = m_latticeX[static_cast<std::size_t>(m_nLatticeColumns)];
    const float bottom = m_latticeY[0], top = m_latticeY[static_cast<std::size_t>(m_nLatticeLines)];
    const float s0 = m_restS[0], s1 = m_restS[static_cast<std::size_t>(m_nLatticeColumns)];
    const float tBottom = m_restT[0], tTop = m_restT[static_cast<std::size_t>(m_nLatticeLines)];
    // The mesh's program has no colour; white leaves the picture as it is.
    const eng::Color4B white{255, 255, 255, 255};
    const eng::V3F_C4B_T2F_Quad quad{{left, bottom, 0, white, s0, tBottom},
                                     {right, bottom, 0, white, s1, tBottom},
                                     {left, top, 0, white, s0, tTop},
                                     {right, top, 0, white, s1, tTop}};
    eng::Renderer& renderer = eng::Renderer::getInstance();
    renderer.drawQuads(m_pTexture.get(), m_pQuadProgram.get(), eng::BlendFunc::alphaPremultiplied(), &quad, 1,
                       affineFromMat4(renderer.getModelView()));
}

void CZaviRippleSprite::drawMesh() {
    const int rows = drawableRows();
    eng::MeshDraw mesh;
    mesh.program = m_pProgram.get();
    mesh.blend = eng::BlendFunc::alphaPremultiplied();
    mesh.positions = &m_vertice.data()->x;
    mesh.vertexCount = m_vertice.size();
    if (m_pTexture) {
        mesh.texture = m_pTexture.get();
        mesh.texCoords =
            m_rippleList.empty() ? &m_textureCoordinate.data()->x : &m_rippleCoordinate.data()->x;
    }
    if (latticeMatches() && !m_indices.empty() && rows <= m_nLatticeLines) {
        // Rows are consecutive in the index list: the first rows are a prefix of it.
        mesh.indices = m_indices.data();
        mesh.indexCount = static_cast<std::size_t>(std::max(rows, 0) * m_nLatticeColumns * 6);
    } else {
        mesh.primitive = eng::Primitive::TriangleStrip;
        mesh.count = static_cast<std::size_t>(m_nVerticesPrStrip);
        mesh.runs = static_cast<std::size_t>(std::max(rows, 0));
    }
    eng::Renderer::getInstance().drawMesh(mesh);
}
