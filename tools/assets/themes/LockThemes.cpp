// The pictures of the three lock-screen themes, one for each lock type with a control: a misty
// dawn under the slide unlock (lock-slide), a nebula and a ringed planet above the pattern
// (lock-pattern) and autumn lights and falling leaves behind the keypad (lock-pin). Each leaves
// calm, darker ground where its control stands, and room for the clock and the date the lock
// screen adds at the top.
#include "tools/assets/Motifs.h"
#include "tools/assets/ThemePictures.h"

#include <cmath>

namespace assets {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kWidth = 1080, kHeight = 1920;

// The large clock of a lock-screen theme: digits shaded from top to bottom over a soft shadow.
bool lockClockDigits(Canvas& canvas, const Rgba& top, const Rgba& bottom, const Rgba& shadow) {
    return clockDigits(
        canvas, 100, 0.72f, 0.9f, [=](float, float y) { return mix(top, bottom, smoothstep(20, 150, y)); }, 7,
        shadow);
}

// --- lock-slide: a misty dawn ------------------------------------------------------------------

constexpr float kDawnHorizon = 1120;
constexpr float kDawnSunX = 380, kDawnSunY = 1075;
constexpr int kDawnRanges = 6;

const Ramp kDawnSky{{0.00f, hex(0x1a2749)}, {0.25f, hex(0x31437a)}, {0.45f, hex(0x5f6797)},
                    {0.62f, hex(0xae869d)}, {0.76f, hex(0xeeb39a)}, {0.88f, hex(0xfad0a6)},
                    {1.00f, hex(0xfde3c2)}};

// The ranges from the farthest (0) to the nearest: where each stands and how it looks.
float dawnRange(int k, float x) {
    const float base = kDawnHorizon - 30 + 130 * static_cast<float>(k) + 12.0f * static_cast<float>(k * k);
    const float amplitude = 70 + 25 * static_cast<float>(k);
    const auto seed = 601 + 7 * static_cast<uint32_t>(k);
    return base -
           amplitude * fractal(x / (260 - 20 * static_cast<float>(k)) + static_cast<float>(k), 5, seed);
}

Rgba dawnRangeColour(int k) {
    // Far ranges take the colour of the haze, near ones a deep blue.
    return mix(hex(0xd7a9ac), hex(0x1e2640), std::pow(static_cast<float>(k) / (kDawnRanges - 1), 0.65f));
}

bool dawn(Canvas& canvas) {
    verticalRamp(canvas, kDawnSky, Area{0, 0, kWidth, kDawnHorizon + 40});
    StarField field;
    field.count = 50;
    field.seed = 611;
    field.visibility = [](float y) { return 1 - smoothstep(40, 420, y); };
    stars(canvas, Area{0, 0, kWidth, 450}, field);
    softLight(canvas, kDawnSunX, kDawnSunY, 340, hex(0xffd4a0, 0.5f));
    softLight(canvas, kDawnSunX, kDawnSunY, 120, hex(0xfff2dc, 0.8f));
    canvas.fill(circle(kDawnSunX, kDawnSunY, 44), solid(hex(0xfff8ea)), around(kDawnSunX, kDawnSunY, 44, 44));
    for (int k = 0; k < kDawnRanges; ++k) {
        const Rgba colour = dawnRangeColour(k);
        canvas.fill(
            below([k](float x) { return dawnRange(k, x); }), [&](float, float) { return colour; },
            Area{0, 700, kWidth, kHeight});
        // Mist lying in the valley behind the next range.
        const float valley =
            kDawnHorizon + 130 * static_cast<float>(k + 1) + 12.0f * static_cast<float>((k + 1) * (k + 1));
        const float haze = 0.42f * (1 - 0.16f * static_cast<float>(k));
        canvas.paint(Area{0, valley - 300, kWidth, valley + 220}, [=](float x, float y) {
            const float d = (y - valley + 40) / 90;
            const float drift = 0.7f + 0.3f * noise(x / 200, static_cast<float>(k), 613);
            return hex(0xf6e2d8, haze * std::exp(-d * d) * drift);
        });
        if (k >= 3) {
            for (int i = 0; i < 14; ++i) {
                const auto index = static_cast<uint32_t>(i + 20 * k);
                const float x = kWidth * scatter(index, 617);
                const float h = (40 + 50 * scatter(index, 619)) * (1 + 0.5f * static_cast<float>(k - 3));
                canvas.fill(conifer(x, dawnRange(k, x) + 8, h, h * 0.24f, 620 + index), colour);
            }
        }
    }
    return true;
}

bool mistBand(Canvas& canvas, float strength, uint32_t seed) {
    const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
    canvas.paint(Area{0, 0, w, h}, [=](float x, float y) {
        const float v = (y - h / 2) / (h / 2);
        const float edge = smoothstep(0, 160, x) * smoothstep(w, w - 160, x);
        const float wisps = 0.5f + 0.5f * fractal(x / 140, y / 40, 4, seed);
        const float body = std::exp(-v * v * 2.5f) * (1 - smoothstep(0.7f, 1.0f, std::fabs(v)));
        return hex(0xfbeee6, strength * body * wisps * edge);
    });
    return true;
}

bool dawnBirds(Canvas& canvas) {
    flock(canvas, 4, 200, {{50, 50}, {90, 34}, {120, 62}, {150, 44}}, hex(0x3a3350));
    return true;
}

bool mote(Canvas& canvas) {
    softLight(canvas, 16, 16, 7, hex(0xfff0d2, 0.9f));
    canvas.fill(circle(16, 16, 2.5f), hex(0xfffaf0));
    return true;
}

// --- lock-pattern: a nebula and a ringed planet -------------------------------------------------

constexpr float kPlanetX = 840, kPlanetY = 770, kPlanetRadius = 200;
// The rings: an ellipse tilted by kRingTilt (degrees), flattened to kRingFlat of its width.
constexpr float kRingTilt = -16, kRingFlat = 0.24f;

void nebula(Canvas& canvas) {
    canvas.paint(Area{0, 0, kWidth, kHeight}, [](float x, float y) {
        // Clouds along a band from the upper left to the lower right.
        const float across = (x * 0.5f - y * 0.866f + 700) / 520;
        const float band = std::exp(-across * across);
        const float body = fractal(x / 340, y / 340, 6, 701);
        const float tint = fractal(x / 180 + 4, y / 180, 4, 703);
        const float dust = smoothstep(0.55f, 0.72f, fractal(x / 90, y / 90, 5, 705));
        const float density = smoothstep(0.38f, 0.78f, body) * band * (1 - 0.55f * dust);
        const Rgba colour =
            mix(mix(hex(0xc2388c), hex(0x5a2fa8), tint), hex(0x2a9fb0), smoothstep(0.55f, 0.8f, tint));
        return withAlpha(colour, 0.62f * density);
    });
}

float ringAlpha(float x, float y, bool frontOnly) {
    const float a = kRingTilt * kPi / 180;
    const float dx = x - kPlanetX, dy = y - kPlanetY;
    const float u = dx * std::cos(a) + dy * std::sin(a), v = -dx * std::sin(a) + dy * std::cos(a);
    if (frontOnly && v < 0) return 0;
    const float rho = std::hypot(u, v / kRingFlat) / kPlanetRadius;
    // Bands of ice and dust between 1.3 and 2.1 radii, with a gap.
    const float inside = smoothstep(1.28f, 1.31f, rho) * (1 - smoothstep(2.08f, 2.12f, rho));
    const float gap = 1 - 0.85f * (smoothstep(1.66f, 1.68f, rho) - smoothstep(1.72f, 1.74f, rho));
    const float bands = 0.55f + 0.45f * std::sin(rho * 46);
    return inside * gap * bands;
}

void planet(Canvas& canvas) {
    const Area rings = around(kPlanetX, kPlanetY, 2.2f * kPlanetRadius, 1.2f * kPlanetRadius);
    auto ring = [](bool front) {
        return [front](float x, float y) {
            return withAlpha(mix(hex(0xd8c7a8), hex(0x8f7f72), clamp01((x - kPlanetX) / 500 + 0.5f)),
                             0.75f * ringAlpha(x, y, front));
        };
    };
    canvas.paint(rings, ring(false));
    softLight(canvas, kPlanetX, kPlanetY, kPlanetRadius * 1.25f, hex(0x6f8cff, 0.25f));
    canvas.fill(
        circle(kPlanetX, kPlanetY, kPlanetRadius),
        [](float x, float y) {
            const float nx = (x - kPlanetX) / kPlanetRadius, ny = (y - kPlanetY) / kPlanetRadius;
            const float nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
            // Bands of cloud across it, stirred a little; lit from the upper left.
            const float latitude =
                ny + 0.08f * std::sin(nx * 5 + 2) + 0.06f * (fractal(x / 40, y / 12, 3, 707) - 0.5f);
            const float bands = 0.5f + 0.5f * std::sin(latitude * 17);
            Rgba surface = mix(hex(0xe9c9a0), hex(0xa8663e), bands * 0.8f);
            surface = mix(surface, hex(0xf7ead6), 0.35f * smoothstep(0.55f, 0.95f, bands));
            const float light = clamp01(-0.55f * nx - 0.5f * ny + 0.68f * nz);
            return shade(surface, 0.08f + 0.95f * std::pow(light, 0.9f));
        },
        around(kPlanetX, kPlanetY, kPlanetRadius, kPlanetRadius));
    // The rings' near half passes in front of the planet.
    canvas.paint(rings, ring(true));
}

bool nebulaSky(Canvas& canvas) {
    verticalRamp(canvas, Ramp{{0, hex(0x06040f)}, {0.5f, hex(0x0b0820)}, {1, hex(0x050410)}},
                 Area{0, 0, kWidth, kHeight});
    nebula(canvas);
    StarField field;
    field.count = 700;
    field.seed = 711;
    field.smallest = 0.6f;
    field.largest = 2.8f;
    field.colour = hex(0xf0eeff);
    stars(canvas, Area{0, 0, kWidth, kHeight}, field);
    planet(canvas);
    return true;
}

bool comet(Canvas& canvas) {
    streak(canvas, 3, 7, hex(0xc9f4ff));
    return true;
}

bool starGlint(Canvas& canvas) {
    Glint star;
    star.glowColour = hex(0xf2ecff, 0.9f);
    star.rays = hex(0xf6f2ff);
    glint(canvas, star);
    return true;
}

// --- lock-pin: autumn lights and leaves --------------------------------------------------------

void mapleLeafOutline(Path& leaf, float cx, float cy, float size, float turn) {
    // Five pointed lobes (the top one the longest, the two lowest short), serrated edges and a
    // notch at the bottom where the stem is.
    constexpr int kPoints = 120;
    const float lobeLength[5] = {1.0f, 0.85f, 0.5f, 0.5f, 0.85f};
    for (int i = 0; i < kPoints; ++i) {
        const float t = static_cast<float>(i) / kPoints;  // 0 at the top, clockwise
        const float nearest = std::round(t * 5);
        const int index = static_cast<int>(nearest) % 5;
        const float within = t * 5 - nearest;  // -0.5 … 0.5 across a lobe, 0 at its tip
        const float point = std::pow(1 - 2 * std::fabs(within), 1.5f);
        const float serration = 0.04f * std::fabs(std::sin(t * 2 * kPi * 20));
        float r = size * (0.4f + 0.6f * lobeLength[index] * point + serration);
        if (std::fabs(t - 0.5f) < 0.03f) r *= 0.55f;
        const float a = -kPi / 2 + t * 2 * kPi + turn;
        const float x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0) {
            leaf.moveTo(x, y);
        } else {
            leaf.lineTo(x, y);
        }
    }
    leaf.close();
}

const Ramp kAutumnSky{{0.00f, hex(0x1e0a14)},
                      {0.30f, hex(0x46172a)},
                      {0.55f, hex(0x6a2a24)},
                      {0.75f, hex(0x3a1a18)},
                      {1.00f, hex(0x140909)}};

bool autumn(Canvas& canvas) {
    verticalRamp(canvas, kAutumnSky, Area{0, 0, kWidth, kHeight});
    softLight(canvas, 620, 820, 620, hex(0xff8a3a, 0.22f));
    // Lights out of focus, thickest behind the clock, few and faint behind the keypad.
    for (int i = 0; i < 34; ++i) {
        const auto k = static_cast<uint32_t>(i);
        const float x = kWidth * scatter(k, 801);
        const float y = 1250 * std::pow(scatter(k, 803), 1.6f);
        const float r = 24 + 70 * scatter(k, 805);
        const Rgba colour = mix(hex(0xffc878), hex(0xff7048), scatter(k, 807));
        const float alpha = (0.06f + 0.12f * scatter(k, 809)) * (1 - smoothstep(600, 1200, y) * 0.8f);
        canvas.fill(
            circle(x, y, r),
            [=](float px, float py) {
                const float d = std::hypot(px - x, py - y) / r;
                return withAlpha(colour, alpha * (0.75f + 0.25f * smoothstep(0.7f, 0.97f, d)));
            },
            around(x, y, r, r));
    }
    // The keypad's ground: darker towards the bottom.
    canvas.paint(Area{0, 900, kWidth, kHeight},
                 [](float, float y) { return hex(0x0c0505, 0.45f * smoothstep(900, kHeight, y)); });
    return true;
}

bool mapleLeaf(Canvas& canvas) {
    Path leaf;
    mapleLeafOutline(leaf, 32, 30, 28, 0);
    canvas.fill(
        leaf, [](float x, float y) { return mix(hex(0xffb03a), hex(0xd8341e), clamp01((x + y - 20) / 60)); });
    for (float a : {-kPi / 2, -kPi / 2 - 1.2f, -kPi / 2 + 1.2f}) {
        canvas.fill(segment(32, 40, 32 + 22 * std::cos(a), 30 + 22 * std::sin(a), 0.7f),
                    solid(hex(0x8a2012, 0.6f)), Area{0, 0, 64, 64});
    }
    canvas.fill(segment(32, 40, 33, 60, 1.1f), solid(hex(0x6a2412)), Area{0, 0, 64, 64});
    return true;
}

bool ember(Canvas& canvas) {
    softLight(canvas, 40, 40, 16, hex(0xffc070, 0.7f));
    canvas.fill(
        circle(40, 40, 9),
        [](float x, float y) { return hex(0xffe0a8, 1 - std::hypot(x - 40, y - 40) / 12); },
        around(40, 40, 10, 10));
    return true;
}

}  // namespace

void addLockThemePictures(std::vector<ThemePicture>& pictures) {
    pictures.push_back({"lock-slide/bg/dawn.png", 1080, 1920, true, dawn});
    pictures.push_back({"lock-slide/mist-far/mist.png", 1300, 240, false,
                        [](Canvas& c) { return mistBand(c, 0.42f, 631); }});
    pictures.push_back({"lock-slide/mist-near/mist.png", 1400, 300, false,
                        [](Canvas& c) { return mistBand(c, 0.24f, 633); }});
    pictures.push_back({"lock-slide/birds/birds.png", 800, 90, false, dawnBirds});
    pictures.push_back({"lock-slide/mote.png", 32, 32, false, mote});

    pictures.push_back({"lock-pattern/bg/nebula.png", 1080, 1920, true, nebulaSky});
    pictures.push_back({"lock-pattern/comet/comet.png", 420, 28, false, comet});
    pictures.push_back({"lock-pattern/glints/glint.png", 64, 64, false, starGlint});
    pictures.push_back({"lock-pattern/clock/digits.png", 1100, 170, false, [](Canvas& c) {
                            return lockClockDigits(c, hex(0xffffff), hex(0xc8bdf2), hex(0x05030f, 0.7f));
                        }});

    pictures.push_back({"lock-pin/bg/autumn.png", 1080, 1920, true, autumn});
    pictures.push_back({"lock-pin/leaf.png", 64, 64, false, mapleLeaf});
    pictures.push_back({"lock-pin/glow/ember.png", 80, 80, false, ember});
    pictures.push_back({"lock-pin/clock/digits.png", 1100, 170, false, [](Canvas& c) {
                            return lockClockDigits(c, hex(0xfff4e2), hex(0xf0c48a), hex(0x1a0505, 0.7f));
                        }});
}

}  // namespace assets
