// The pictures of themes/sparkle-touch, "Winter night": snowy hills under the northern lights,
// a cabin with lit windows, snow falling, and icy sparkles wherever the finger goes.
#include "tools/assets/Motifs.h"
#include "tools/assets/ThemePictures.h"

#include <array>
#include <cmath>

namespace assets {

namespace {

constexpr float kWidth = 1080, kHeight = 1920;
constexpr float kCabinX = 780, kCabinY = 1415;

const Ramp kSky{
    {0.00f, hex(0x040b1c)}, {0.40f, hex(0x0a1d38)}, {0.75f, hex(0x133658)}, {1.00f, hex(0x27587a)}};

float farHills(float x) {
    return 1150 - 80 * std::sin(x / 260 + 1) - 50 * fractal(x / 140, 4, 501);
}
float midHills(float x) {
    return 1290 - 70 * std::sin(x / 330 + 2.2f) - 30 * fractal(x / 110, 4, 503);
}
float nearHills(float x) {
    return 1470 - 110 * std::exp(-std::pow((x - kCabinX) / 330, 2.0f)) +
           60 * std::exp(-std::pow((x - 200) / 260, 2.0f)) - 18 * fractal(x / 90, 3, 505);
}

// The northern lights: curtains hanging from a wavy line, green below and violet in their
// rays above, streaked top to bottom. strength scales the whole.
Rgba aurora(float x, float y, float strength, uint32_t seed) {
    const float line = 520 + 110 * std::sin(x / 310 + 0.5f) + 50 * std::sin(x / 120 + 2);
    const float below = (y - line) / 40, above = (line - y) / 260;
    const float band = y > line ? std::exp(-below * below) : std::exp(-above * above * 1.4f);
    const float streaks = 0.45f + 0.55f * fractal(x / 14 + 3 * noise(y / 200, 0.5f, seed), 0.5f, 3, seed + 1);
    const float drift = 0.6f + 0.4f * noise(x / 220, 0.5f, seed + 2);
    const Rgba colour = mix(hex(0x4ff2b0), hex(0x9a6cf0), smoothstep(-0.2f, 1.2f, above));
    return withAlpha(colour, clamp01(0.55f * band * streaks * drift * strength));
}

bool sky(Canvas& canvas) {
    verticalRamp(canvas, kSky, Area{0, 0, kWidth, 1300});
    StarField field;
    field.count = 260;
    field.seed = 511;
    field.colour = hex(0xeaf2ff);
    field.visibility = [](float y) { return 1 - smoothstep(700, 1150, y); };
    stars(canvas, Area{0, 0, kWidth, 1150}, field);
    canvas.paint(Area{0, 0, kWidth, 900}, [](float x, float y) { return aurora(x, y, 1, 513); });

    // Snow in shadow far away, lit nearer, each range with its own fringe of pines.
    const Area land{0, 900, kWidth, kHeight};
    canvas.fill(
        below(farHills),
        [](float, float y) { return mix(hex(0x6e8fb0), hex(0x4b6a8c), smoothstep(1050, 1300, y)); }, land);
    for (int i = 0; i < 40; ++i) {
        const auto k = static_cast<uint32_t>(i);
        const float x = kWidth * scatter(k, 515);
        const float h = 40 + 40 * scatter(k, 517);
        canvas.fill(conifer(x, farHills(x) + 8, h, h * 0.24f, 520 + k), hex(0x2d4a66));
    }
    canvas.fill(
        below(midHills),
        [](float, float y) { return mix(hex(0xa9c3dc), hex(0x7897b6), smoothstep(1220, 1450, y)); }, land);
    for (int i = 0; i < 26; ++i) {
        const auto k = static_cast<uint32_t>(i);
        const float x = kWidth * scatter(k, 521);
        const float h = 70 + 70 * scatter(k, 523);
        const Path tree = conifer(x, midHills(x) + 10, h, h * 0.25f, 530 + k);
        canvas.fill(tree, hex(0xe8f1fa));
        canvas.fill(tree.translated(0, 4), hex(0x1d3650));
    }
    canvas.fill(
        below(nearHills),
        [](float x, float y) {
            const float top = nearHills(x);
            // Moonlit snow: bright on the crest, bluer in the hollows, with soft drifts.
            const float drift = noise(x / 180, y / 60, 525);
            return shade(mix(hex(0xf2f7fc), hex(0x9db6d0), smoothstep(top, top + 420, y)),
                         0.94f + 0.08f * drift);
        },
        land);
    return true;
}

// The cabin on the near hill, drawn into the background, with its warm windows.
void cabin(Canvas& canvas) {
    const float x = kCabinX, y = kCabinY;
    Path walls;
    walls.moveTo(x - 90, y).lineTo(x + 90, y).lineTo(x + 90, y - 95).lineTo(x - 90, y - 95).close();
    Path roof;
    roof.moveTo(x - 118, y - 88).lineTo(x, y - 185).lineTo(x + 118, y - 88).close();
    Path chimney;
    chimney.moveTo(x + 40, y - 140)
        .lineTo(x + 40, y - 200)
        .lineTo(x + 66, y - 200)
        .lineTo(x + 66, y - 118)
        .close();
    canvas.shadow(walls, 16, hex(0x2a3f5a, 0.5f), -18, 6);
    canvas.fill(chimney, hex(0x3a2a2a));
    canvas.fill(walls, [=](float px, float) {
        return mix(hex(0x5a3a2c), hex(0x3a2620), smoothstep(x - 90, x + 90, px));
    });
    // Log lines across the walls.
    for (int i = 1; i < 6; ++i) {
        const float ly = y - 16 * static_cast<float>(i);
        canvas.fill(segment(x - 88, ly, x + 88, ly, 0.8f), solid(hex(0x2a1a14, 0.6f)),
                    Area{x - 90, ly - 2, x + 90, ly + 2});
    }
    canvas.fill(roof, hex(0xeef4fa));
    canvas.fill(segment(x - 118, y - 88, x + 118, y - 88, 4), solid(hex(0xd0dcea)),
                Area{x - 124, y - 94, x + 124, y - 82});
    // Two windows and a door, lit from inside.
    for (float wx : {x - 52, x + 40}) {
        softLight(canvas, wx, y - 50, 60, hex(0xffb45c, 0.45f));
        canvas.fill(
            roundedBox(wx, y - 50, 16, 18, 2),
            [=](float, float py) {
                return mix(hex(0xffe6a8), hex(0xff9d3a), smoothstep(y - 68, y - 32, py));
            },
            around(wx, y - 50, 17, 19));
        canvas.fill(
            unite(segment(wx, y - 68, wx, y - 32, 1.5f), segment(wx - 16, y - 50, wx + 16, y - 50, 1.5f)),
            solid(hex(0x3a2620)), around(wx, y - 50, 17, 19));
    }
    canvas.fill(roundedBox(x - 6, y - 28, 14, 28, 2), solid(hex(0x2a1a14)), around(x - 6, y - 28, 15, 29));
    // Snow banked against the walls.
    canvas.fill(below([=](float px) {
                    return y - 8 - 10 * std::exp(-std::pow((px - x) / 60, 2.0f)) + 6 * std::sin(px / 17);
                }),
                solid(hex(0xeaf1f9)), Area{x - 140, y - 30, x + 140, y + 20});
}

bool winter(Canvas& canvas) {
    sky(canvas);
    cabin(canvas);
    // Two big pines in front on the left, heavy with snow.
    for (const auto& t : {std::array<float, 3>{120, 1920, 980}, std::array<float, 3>{300, 1960, 760}}) {
        const Path tree = conifer(t[0], t[1], t[2], t[2] * 0.2f, 541 + static_cast<uint32_t>(t[0]));
        canvas.fill(tree, hex(0xf4f8fc));
        canvas.fill(tree.translated(0, 7), hex(0x0f2236));
    }
    return true;
}

bool auroraVeil(Canvas& canvas) {
    // A second curtain above the first, a little to one side: it comes and goes. It fades out
    // before the picture's edges, so the picture shows no border.
    const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
    canvas.paint(Area{0, 0, w, h}, [=](float x, float y) {
        const float window = smoothstep(0, 120, y) * smoothstep(h, h - 160, y) * smoothstep(0, 80, x) *
                             smoothstep(w, w - 80, x);
        Rgba light = aurora(x + 140, y + 40, 0.9f, 551);
        light.a *= window;
        return light;
    });
    return true;
}

bool flake(Canvas& canvas) {
    softLight(canvas, 16, 16, 7.5f, hex(0xffffff, 0.9f));
    canvas.fill(circle(16, 16, 5), hex(0xffffff, 0.95f));
    return true;
}

bool sparkle(Canvas& canvas) {
    Glint star;
    star.glow = 8;
    star.glowColour = hex(0xe8f6ff);
    star.reach = 29;
    star.diagonal = 15;
    star.width = 1.1f;
    star.rays = hex(0xf4fbff);
    star.core = 2.5f;
    glint(canvas, star);
    return true;
}

bool smoke(Canvas& canvas) {
    canvas.paint(Area{0, 0, 160, 260}, [](float x, float y) {
        const float t = 1 - y / 260;  // 0 at the chimney, 1 at the top
        const float cx = 80 + 30 * std::sin(t * 4) * t;
        const float half = 14 + 50 * t;
        const float d = (x - cx) / half;
        const float puff = 0.6f + 0.4f * fractal(x / 30, y / 30, 3, 561);
        return hex(0xd8e2ee, 0.45f * std::exp(-d * d * 2) * puff * (1 - t) * smoothstep(0, 0.08f, t));
    });
    return true;
}

}  // namespace

void addSparkleTouchThemePictures(std::vector<ThemePicture>& pictures) {
    pictures.push_back({"sparkle-touch/bg/winter.png", 1080, 1920, true, winter});
    pictures.push_back({"sparkle-touch/aurora/aurora.png", 1080, 700, false, auroraVeil});
    pictures.push_back({"sparkle-touch/smoke/smoke.png", 160, 260, false, smoke});
    pictures.push_back({"sparkle-touch/flake.png", 32, 32, false, flake});
    pictures.push_back({"sparkle-touch/sparkle.png", 64, 64, false, sparkle});
}

}  // namespace assets
