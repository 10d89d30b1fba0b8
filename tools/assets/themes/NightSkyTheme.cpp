// The pictures of themes/night-sky: a full moon over a mountain lake, the Milky Way across the
// sky, and the lake mirroring all of it (the water ripple moves the whole picture); a star that
// twinkles (particles), a bank of mist (a particle definition file) and a shooting star.
#include "tools/assets/Motifs.h"
#include "tools/assets/ThemePictures.h"

#include <cmath>

namespace assets {

namespace {

constexpr float kWidth = 1080;
constexpr float kWaterline = 1180;
constexpr float kMoonX = 780, kMoonY = 420, kMoonRadius = 92;

const Ramp kSky{{0.00f, hex(0x050818)},
                {0.35f, hex(0x0b1438)},
                {0.68f, hex(0x1a2660)},
                {0.88f, hex(0x353a7c)},
                {1.00f, hex(0x4f4c8e)}};

float farRange(float x) {
    const float peak =
        260 * std::exp(-std::pow((x - 300) / 150, 2.0f)) + 150 * std::exp(-std::pow((x - 620) / 110, 2.0f));
    return kWaterline - 70 - peak - 60 * fractal(x / 70, 5, 401);
}

float nearRange(float x) {
    const float hill =
        110 * std::exp(-std::pow((x - 960) / 200, 2.0f)) + 50 * std::exp(-std::pow((x - 80) / 160, 2.0f));
    return kWaterline + 4 - hill - 26 * fractal(x / 45, 4, 403);
}

// The Milky Way: a glowing band from the top left to the right, with darker lanes of dust.
void milkyWay(Canvas& canvas) {
    canvas.paint(Area{0, 0, kWidth, 1000}, [](float x, float y) {
        // Distance from the band's axis, which runs from (0, 180) to (1080, 760).
        const float along = (x * 0.88f + y * 0.47f), across = (-x * 0.47f + y * 0.88f) - 160;
        const float width = 150 + 40 * std::sin(along / 260);
        const float core = std::exp(-(across * across) / (width * width));
        const float clouds = fractal(x / 90, y / 90, 5, 405);
        // Lanes of dust run along the band, so the noise is stretched along its axis.
        const float dust = smoothstep(0.5f, 0.75f, fractal(along / 160 + 7, across / 34, 4, 407)) *
                           std::exp(-std::pow(across / 60, 2.0f));
        const float glow = core * (0.35f + 0.65f * clouds) * (1 - 0.45f * dust);
        return withAlpha(mix(hex(0x9aa8e8), hex(0xf2e6d8), core * clouds), 0.34f * glow);
    });
    // The band is thick with faint stars, more of them near its axis.
    constexpr int kBandStars = 900;
    for (int i = 0; i < kBandStars; ++i) {
        const auto k = static_cast<uint32_t>(i);
        const float along = 1200 * scatter(k, 411),
                    across = 160 + 240 * (scatter(k, 413) + scatter(k, 415) - 1);
        const float x = along * 0.88f - across * 0.47f, y = along * 0.47f + across * 0.88f;
        if (x < 0 || x > kWidth || y < 0 || y > 1000) continue;
        const float r = 0.5f + 0.7f * scatter(k, 417);
        canvas.fill(circle(x, y, r), solid(hex(0xeef0ff, 0.35f + 0.5f * scatter(k, 419))),
                    around(x, y, r, r));
    }
}

void moon(Canvas& canvas) {
    softLight(canvas, kMoonX, kMoonY, 330, hex(0x8fa4e0, 0.3f));
    softLight(canvas, kMoonX, kMoonY, 150, hex(0xdfe6ff, 0.45f));
    canvas.fill(
        circle(kMoonX, kMoonY, kMoonRadius),
        [](float x, float y) {
            const float d = std::hypot(x - kMoonX, y - kMoonY) / kMoonRadius;
            // Seas, craters, and the limb a little darker than the middle.
            const float seas =
                smoothstep(0.5f, 0.64f, fractal((x - kMoonX) / 48 + 3, (y - kMoonY) / 48 + 5, 4, 421));
            const float grain = fractal(x / 9, y / 9, 3, 423);
            Rgba surface = mix(hex(0xf6f2e4), hex(0xb8b7b2), 0.5f * seas + 0.12f * grain);
            return shade(surface, 1 - 0.22f * d * d * d);
        },
        around(kMoonX, kMoonY, kMoonRadius, kMoonRadius));
    const float craters[][3] = {{-30, 38, 11}, {26, -44, 8}, {44, 20, 6}, {-52, -10, 5}, {6, 58, 7}};
    // Craters: a shaded floor, lit on the far side of the rim.
    for (const auto& c : craters) {
        const float x = kMoonX + c[0], y = kMoonY + c[1], r = c[2];
        canvas.fill(
            circle(x, y, r),
            [=](float px, float py) {
                return hex(0x8f8e8a, 0.28f * clamp01(0.6f - ((px - x) + (py - y)) / (2 * r)));
            },
            around(x, y, r, r));
        canvas.fill(arc(x, y, r, 0.9f, 0, 90), solid(hex(0xffffff, 0.35f)), around(x, y, r + 2, r + 2));
    }
}

bool sky(Canvas& canvas) {
    verticalRamp(canvas, kSky, Area{0, 0, kWidth, kWaterline});
    milkyWay(canvas);
    StarField field;
    field.count = 420;
    field.seed = 431;
    field.smallest = 0.7f;
    field.largest = 2.4f;
    field.colour = hex(0xf4f6ff);
    field.visibility = [](float y) { return 1 - 0.6f * smoothstep(500, kWaterline, y); };
    stars(canvas, Area{0, 0, kWidth, kWaterline - 100}, field);
    moon(canvas);
    // The mountains, the nearer ones darker, with a thin haze of moonlight in the valleys.
    canvas.fill(
        below(farRange),
        [](float, float y) { return mix(hex(0x1f2a5c), hex(0x323c78), smoothstep(900, kWaterline, y)); },
        Area{0, 600, kWidth, kWaterline + 1});
    canvas.paint(Area{0, kWaterline - 160, kWidth, kWaterline}, [](float, float y) {
        return hex(0x7f8ac8, 0.18f * smoothstep(kWaterline - 160, kWaterline, y));
    });
    canvas.fill(
        below(nearRange),
        [](float, float y) { return mix(hex(0x0b1030), hex(0x121a40), smoothstep(1000, kWaterline, y)); },
        Area{0, 900, kWidth, kWaterline + 1});
    for (int i = 0; i < 30; ++i) {
        const auto k = static_cast<uint32_t>(i);
        const float x = i < 14 ? 240 * scatter(k, 441) : 760 + 320 * scatter(k, 443);
        const float h = 50 + 70 * scatter(k, 445);
        canvas.fill(conifer(x, nearRange(x) + 6, h, h * 0.24f, 450 + k), hex(0x0b1030));
    }
    const Rgba deep = hex(0x040716);
    // The moon's path: silver glints on the swell, under the moon and widening towards us.
    Lake water;
    water.waterline = kWaterline;
    water.wobble = 3.5f;
    water.deep = deep;
    water.mirrorShade = 0.78f;
    water.mirrorDarkening = 0.3f;
    water.deepAtShore = 0.15f;
    water.deepGrowth = 0.6f;
    water.swellWaves = 30000;
    water.swellStrength = 0.03f;
    water.lightX = kMoonX;
    water.pathWidth = 34;
    water.pathGrowth = 0.22f;
    water.glint = hex(0xe4ebff);
    water.glintFade = 0.6f;
    water.seed = 447;
    lake(canvas, water);
    return true;
}

bool star(Canvas& canvas) {
    Glint star;
    star.glow = 6;
    star.glowColour = hex(0xf2f4ff, 0.9f);
    star.reach = 21;
    star.width = 0.8f;
    star.rays = hex(0xf8f8ff);
    star.core = 1.8f;
    glint(canvas, star);
    return true;
}

bool mist(Canvas& canvas) {
    constexpr float c = 160;
    canvas.paint(Area{0, 0, 2 * c, 2 * c}, [](float x, float y) {
        const float d = std::hypot(x - c, y - c) / c;
        const float puff = 0.55f + 0.45f * fractal(x / 70, y / 50, 4, 461);
        return hex(0xffffff, std::pow(clamp01(1 - d), 1.6f) * puff);
    });
    return true;
}

bool meteor(Canvas& canvas) {
    streak(canvas, 2.4f, 6, hex(0xe8f0ff));
    return true;
}

}  // namespace

void addNightSkyThemePictures(std::vector<ThemePicture>& pictures) {
    pictures.push_back({"night-sky/bg/sky.png", 1080, 1920, true, sky});
    pictures.push_back({"night-sky/stars/star.png", 48, 48, false, star});
    pictures.push_back({"night-sky/mist.png", 320, 320, false, mist});
    pictures.push_back({"night-sky/meteor/meteor.png", 360, 24, false, meteor});
}

}  // namespace assets
