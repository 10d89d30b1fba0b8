// The pictures of themes/default, "Evening lake": a sunset over a mountain lake, drawn at the
// size each is shown at on a 1080 × 1920 screen. The places named here (the waterline, the sun,
// where each layer stands) are the ones themes/default/lwp.xml puts the layers at.
#include "tools/assets/Motifs.h"
#include "tools/assets/ThemePictures.h"

#include <cmath>

namespace assets {

namespace {

constexpr float kWidth = 1080;
constexpr float kWaterline = 1130;
constexpr float kSunX = 700, kSunY = 978, kSunRadius = 56;

const Rgba kSilhouette = hex(0x1a1430);
const Rgba kRim = hex(0xff9e7a);

const Ramp kSky{{0.00f, hex(0x141a44)}, {0.28f, hex(0x2c3070)}, {0.52f, hex(0x654a8c)},
                {0.72f, hex(0xbd6a8e)}, {0.85f, hex(0xee9079)}, {0.95f, hex(0xfbbd7f)},
                {1.00f, hex(0xfddaa6)}};

float farRidge(float x) {
    const float peak = 120 * std::exp(-std::pow((x - 260) / 210, 2.0f));
    return 1030 - peak - 70 * fractal(x / 240, 5, 11);
}

float nearRidge(float x) {
    const float shoulder = 80 * std::exp(-std::pow((x - 930) / 260, 2.0f));
    return 1098 - shoulder - 42 * fractal(x / 150, 5, 23);
}

// The wooded shores on each side of the lake, drawn into the background so that they mirror in
// the water (and ripple with it).
float leftShore(float x) {
    const float hill =
        150 * std::exp(-std::pow(x / 420, 2.0f)) + 40 * std::exp(-std::pow((x - 420) / 120, 2.0f));
    return kWaterline + 10 - hill - 6 * fractal(x / 40, 3, 31);
}

float rightShore(float x) {
    const float hill = 95 * std::exp(-std::pow((x - kWidth - 40) / 240, 2.0f));
    return kWaterline + 10 - hill - 5 * fractal(x / 36, 3, 37);
}

void shores(Canvas& canvas) {
    const Rgba land = hex(0x2a2246), top = hex(0x3b2e5a);
    auto landPaint = [&](float, float y) {
        return mix(top, land, smoothstep(kWaterline - 180, kWaterline, y));
    };
    const Area above{0, kWaterline - 420, kWidth, kWaterline};
    canvas.fill(below(leftShore), landPaint, above);
    canvas.fill(below(rightShore), landPaint, above);
    // Trees along the ridges, smaller towards the point of the spit.
    for (int i = 0; i < 16; ++i) {
        const auto k = static_cast<uint32_t>(i);
        const float x = 15 + 500 * scatter(k, 41);
        const float h = (80 + 100 * scatter(k, 43)) * (1 - 0.55f * x / 560);
        canvas.fill(conifer(x, leftShore(x) + 8, h, h * 0.25f, 50 + k), landPaint);
    }
    for (int i = 0; i < 6; ++i) {
        const auto k = static_cast<uint32_t>(i);
        const float x = 900 + 180 * scatter(k, 47);
        const float h = 60 + 60 * scatter(k, 49);
        canvas.fill(conifer(x, rightShore(x) + 6, h, h * 0.25f, 70 + k), landPaint);
    }
}

bool background(Canvas& canvas) {
    verticalRamp(canvas, kSky, Area{0, 0, kWidth, kWaterline});
    StarField field;
    field.count = 110;
    field.seed = 7;
    field.visibility = [](float y) { return 1 - smoothstep(60, 640, y); };
    stars(canvas, Area{0, 0, kWidth, 700}, field);

    softLight(canvas, kSunX, kSunY, 430, hex(0xffc98a, 0.5f));
    softLight(canvas, kSunX, kSunY, 160, hex(0xfff0c6, 0.75f));

    // Two ranges, the farther one paler: the evening haze thickens towards the water.
    const Area land{0, 800, kWidth, kWaterline + 1};
    canvas.fill(
        below(farRidge),
        [](float, float y) { return mix(hex(0xa86e92), hex(0xe8a48e), smoothstep(900, kWaterline, y)); },
        land);
    canvas.fill(
        below(nearRidge),
        [](float, float y) { return mix(hex(0x533b6b), hex(0x8a5c7c), smoothstep(1000, kWaterline, y)); },
        land);
    canvas.paint(Area{0, kWaterline - 60, kWidth, kWaterline}, [](float, float y) {
        const float d = (y - kWaterline) / 26;
        return hex(0xffcfa0, 0.35f * std::exp(-d * d));
    });
    shores(canvas);

    const Rgba deep = hex(0x161b3e);
    // The sun's path of glints on the swell, widening towards the viewer.
    Lake water;
    water.waterline = kWaterline;
    water.deep = deep;
    water.mirrorShade = 0.86f;
    water.swellStrength = 0.018f;
    water.lightX = kSunX;
    water.glint = hex(0xffe3b4);
    water.glintFade = 0.75f;
    water.seed = 3;
    lake(canvas, water);
    // The sun goes in after the water, so the lake mirrors its glow but not its disc (the glints
    // stand for that); the ranges in front of it cut it.
    canvas.fill(subtract(circle(kSunX, kSunY, kSunRadius), unite(below(farRidge), below(nearRidge))),
                solid(hex(0xfff7e0)), around(kSunX, kSunY, kSunRadius, kSunRadius));
    canvas.paint(Area{kSunX - 200, kWaterline, kSunX + 200, kWaterline + 500}, [](float x, float y) {
        const float u = (x - kSunX) / 80, v = (y - kWaterline - 120) / 220;
        return hex(0xffcf98, 0.28f * std::exp(-u * u - v * v));
    });
    return true;
}

// --- The near layer: two pines on the right and the bank they stand on ------------------------

constexpr float kPinesWidth = 460, kPinesHeight = 1240;

bool pines(Canvas& canvas) {
    const Path back = conifer(140, kPinesHeight - 70, 760, 118, 81);
    const Path front = conifer(300, kPinesHeight - 45, 1080, 160, 83);
    Path bank;
    bank.moveTo(0, kPinesHeight);
    for (int i = 0; i <= 23; ++i) {
        const float x = 20.0f * static_cast<float>(i);
        const float rise = smoothstep(0, 260, x);
        bank.lineTo(x, kPinesHeight - 8 - rise * (70 + 35 * fractal(x / 60, 3, 87) + 25 * x / kPinesWidth));
    }
    bank.lineTo(kPinesWidth, kPinesHeight).close();
    // The rim of sunlight on the edges that face the sun (to the left), then the dark body.
    canvas.fill(back, hex(0x4c3357));
    canvas.fill(back.translated(3, 0), hex(0x24193a));
    canvas.fill(front, withAlpha(kRim, 0.7f));
    canvas.fill(front.translated(3, 0), kSilhouette);
    canvas.fill(bank, kSilhouette);
    return true;
}

// --- Reeds at the bottom left ---------------------------------------------------------------------

constexpr float kReedsWidth = 560, kReedsHeight = 430;

bool reeds(Canvas& canvas) {
    for (int i = 0; i < 34; ++i) {
        const auto k = static_cast<uint32_t>(i);
        const float x = 20 + 500 * scatter(k, 91);
        const float h = 180 + 220 * scatter(k, 93) * (1 - x / 700);
        const float lean = (scatter(k, 95) - 0.35f) * 90;
        const float w = 5 + 5 * scatter(k, 97);
        Path blade;
        blade.moveTo(x - w, kReedsHeight)
            .quadTo(x - w * 0.5f, kReedsHeight - h * 0.6f, x + lean, kReedsHeight - h)
            .quadTo(x + w * 0.5f, kReedsHeight - h * 0.6f, x + w, kReedsHeight)
            .close();
        canvas.fill(blade.translated(-2, 0), withAlpha(kRim, 0.6f));
        canvas.fill(blade, kSilhouette);
        // Every third one a cattail with its brown head.
        if (i % 3 == 0) {
            const float hx = x + lean * 0.92f, hy = kReedsHeight - h * 0.9f;
            canvas.fill(roundedBox(hx, hy, 7, 26, 7), solid(hex(0x3a2230)), around(hx, hy, 8, 27));
        }
    }
    canvas.fill(below([](float x) { return kReedsHeight - 40 - 25 * fractal(x / 50, 3, 99); }),
                solid(kSilhouette), Area{0, kReedsHeight - 80, kReedsWidth, kReedsHeight});
    return true;
}

// --- Clouds, the sun's halo, the twinkle ---------------------------------------------------------

bool cloudPicture(Canvas& canvas, uint32_t seed) {
    const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
    Cloud c;
    c.cx = w / 2;
    c.cy = h * 0.58f;
    c.rx = w * 0.42f;
    c.ry = h * 0.36f;
    c.top = hex(0xc892b6);
    c.bottom = hex(0xffb28c);
    c.opacity = 0.9f;
    c.seed = seed;
    cloud(canvas, c);
    return true;
}

bool halo(Canvas& canvas) {
    softLight(canvas, 320, 320, 150, hex(0xffd8a0, 0.45f));
    return true;
}

bool twinkle(Canvas& canvas) {
    Glint star;
    star.glowColour = hex(0xfff4dc, 0.9f);
    star.rays = hex(0xfff4dc);
    glint(canvas, star);
    return true;
}

// --- Birds: four wing beats of a small flock ---------------------------------------------------------

constexpr int kBirdFrames = 4;
constexpr float kBirdCell = 240, kBirdHeight = 110;

bool birds(Canvas& canvas) {
    flock(canvas, kBirdFrames, kBirdCell, {{60, 60}, {105, 40}, {130, 75}, {170, 52}, {205, 30}},
          hex(0x2a1f3e));
    return true;
}

// --- The boat: one cell per lantern colour (a tap picks one) ---------------------------------------

constexpr int kLanterns = 4;
constexpr float kBoatCell = 320, kBoatHeight = 230, kBoatWaterline = 150;

bool boat(Canvas& canvas) {
    const Rgba colours[kLanterns] = {hex(0xffb347), hex(0xff7f9f), hex(0x7fe6b4), hex(0xb39cff)};
    for (int frame = 0; frame < kLanterns; ++frame) {
        Canvas cell(static_cast<int>(kBoatCell), static_cast<int>(kBoatHeight));
        const Rgba lantern = colours[frame];
        Path hull;
        hull.moveTo(40, kBoatWaterline - 34)
            .lineTo(282, kBoatWaterline - 40)
            .quadTo(262, kBoatWaterline - 2, 236, kBoatWaterline)
            .lineTo(82, kBoatWaterline)
            .quadTo(52, kBoatWaterline - 8, 40, kBoatWaterline - 34)
            .close();
        cell.fill(hull.translated(0, -2), withAlpha(kRim, 0.7f));
        cell.fill(hull, kSilhouette);
        cell.fill(segment(226, kBoatWaterline - 36, 226, 36, 2.5f), solid(kSilhouette),
                  Area{220, 30, 232, kBoatWaterline});
        cell.fill(segment(226, 38, 252, 44, 2), solid(kSilhouette), Area{222, 32, 256, 50});
        // The lantern hangs from the arm, lit from within.
        softLight(cell, 252, 78, 38, withAlpha(lantern, 0.55f));
        cell.fill(
            roundedBox(252, 78, 13, 19, 8),
            [&](float, float y) { return mix(hex(0xfff6e0), lantern, (y - 59) / 38); },
            around(252, 78, 14, 20));
        cell.fill(segment(252, 44, 252, 59, 1.2f), solid(kSilhouette), Area{248, 42, 256, 61});
        mirrorWater(cell, kBoatWaterline, 2.0f, [](const Rgba& mirrored, float, float y) {
            const float depth = (y - kBoatWaterline) / (kBoatHeight - kBoatWaterline);
            return withAlpha(mirrored, mirrored.a * 0.55f * (1 - depth));
        });
        canvas.place(cell, frame * static_cast<int>(kBoatCell), 0);
    }
    return true;
}

// --- Fireflies, and the clock's digits --------------------------------------------------------------

bool firefly(Canvas& canvas) {
    softLight(canvas, 32, 32, 14, hex(0xffe08a, 0.9f));
    canvas.fill(circle(32, 32, 3.5f), hex(0xfffbe6));
    return true;
}

constexpr int kDigitCell = 120, kDigitHeight = 220;

bool digits(Canvas& canvas) {
    return clockDigits(canvas, kDigitCell, 0.7f, 1, solid(hex(0xfff8ee)), 8, hex(0x2a1636, 0.5f));
}

}  // namespace

void addDefaultThemePictures(std::vector<ThemePicture>& pictures) {
    pictures.push_back({"default/bg/evening.png", 1080, 1920, true, background});
    pictures.push_back({"default/pines/pines.png", static_cast<int>(kPinesWidth),
                        static_cast<int>(kPinesHeight), false, pines});
    pictures.push_back({"default/reeds/reeds.png", static_cast<int>(kReedsWidth),
                        static_cast<int>(kReedsHeight), false, reeds});
    pictures.push_back(
        {"default/cloud-far/cloud.png", 520, 180, false, [](Canvas& c) { return cloudPicture(c, 3); }});
    pictures.push_back(
        {"default/cloud-near/cloud.png", 700, 240, false, [](Canvas& c) { return cloudPicture(c, 5); }});
    pictures.push_back({"default/halo/halo.png", 640, 640, false, halo});
    pictures.push_back({"default/twinkles/twinkle.png", 64, 64, false, twinkle});
    pictures.push_back({"default/birds/birds.png", static_cast<int>(kBirdCell) * kBirdFrames,
                        static_cast<int>(kBirdHeight), false, birds});
    pictures.push_back({"default/boat/boat.png", static_cast<int>(kBoatCell) * kLanterns,
                        static_cast<int>(kBoatHeight), false, boat});
    pictures.push_back({"default/firefly.png", 64, 64, false, firefly});
    pictures.push_back({"default/clock/digits.png", kDigitCell * 11, kDigitHeight, false, digits});
}

}  // namespace assets
