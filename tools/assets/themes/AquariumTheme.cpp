// The pictures of themes/aquarium: a reef tank lit from above, three kinds of fish with their
// tails beating over four frames (each drawn facing right; the theme turns them round), kelp
// and bubbles. Every picture at the size it shows at on a 1080 × 1920 screen.
#include "tools/assets/Motifs.h"
#include "tools/assets/ThemePictures.h"

#include <cmath>

namespace assets {

namespace {

constexpr float kWidth = 1080, kHeight = 1920;
constexpr float kSandTop = 1640;
constexpr float kPi = 3.14159265f;

const Ramp kWater{{0.00f, hex(0x46b3d8)},
                  {0.18f, hex(0x218ac0)},
                  {0.45f, hex(0x105792)},
                  {0.75f, hex(0x0a3468)},
                  {1.00f, hex(0x08214a)}};

float sandLine(float x) {
    return kSandTop + 40 * std::sin(x / 170 + 0.6f) + 25 * fractal(x / 120, 3, 201);
}

float farRocks(float x) {
    return 1470 - 150 * std::exp(-std::pow((x - 180) / 170, 2.0f)) -
           90 * std::exp(-std::pow((x - 560) / 120, 2.0f)) - 60 * fractal(x / 90, 4, 203);
}

bool water(Canvas& canvas) {
    verticalRamp(canvas, kWater, Area{0, 0, kWidth, kHeight});
    // Beams of sunlight from the surface, slanting and fading with depth.
    const float beams[][2] = {{140, 70}, {390, 110}, {610, 60}, {800, 130}, {1010, 80}};
    canvas.paint(Area{0, 0, kWidth, 1600}, [&](float x, float y) {
        float light = 0;
        for (const auto& beam : beams) {
            const float axis = beam[0] + (y - 0) * 0.2f;
            const float half = beam[1] * (0.6f + y / 1400);
            const float d = (x - axis) / half;
            light += std::exp(-d * d);
        }
        return hex(0xcff4ff, 0.16f * light * std::pow(1 - y / 1600, 1.6f));
    });
    // Under the surface: a brighter band netted with light, as a rippled surface focuses it.
    canvas.paint(Area{0, 0, kWidth, 300}, [](float x, float y) {
        const float u = x / 34, v = y / 22;
        const float a = u + 0.8f * std::sin(v * 0.9f + 0.5f * std::sin(u * 0.6f));
        const float b = v * 0.85f + 0.8f * std::sin(u * 1.1f + 0.4f * std::sin(v * 0.7f));
        const float net =
            std::pow(1 - std::fabs(std::sin(a)), 6.0f) + std::pow(1 - std::fabs(std::sin(b)), 6.0f);
        return hex(0xeafcff, (0.08f + 0.35f * net) * std::pow(1 - y / 300, 1.5f));
    });
    // Far rocks in the haze, then the sand, then a rock in front on the right.
    canvas.fill(
        below(farRocks),
        [](float, float y) { return mix(hex(0x1d5a7e), hex(0x2a6a88), smoothstep(1300, 1650, y)); },
        Area{0, 1250, kWidth, kHeight});
    canvas.fill(
        below(sandLine),
        [](float x, float y) {
            const Rgba sand = mix(hex(0xd8c38e), hex(0x9e8456), smoothstep(kSandTop, kHeight, y));
            const float ripple =
                std::sin(x / 26 + 6 * noise(x / 300, y / 80, 207)) * (1 - smoothstep(1700, 1920, y));
            const float dune = noise(x / 260, y / 90, 209);
            // Light from the surface netted on the sand, as it is under moving water.
            const float a =
                std::sin(x / 37 + 2 * std::sin(y / 23)) + std::sin(y / 19 + 1.5f * std::sin(x / 53));
            const float net = smoothstep(1.0f, 1.9f, a) * (1 - smoothstep(1700, 1920, y));
            return mix(shade(sand, 0.9f + 0.18f * dune + 0.04f * ripple), hex(0xfff6d8), 0.12f * net);
        },
        Area{0, kSandTop - 80, kWidth, kHeight});
    // Pebbles and shells scattered on the sand.
    for (int i = 0; i < 26; ++i) {
        const auto k = static_cast<uint32_t>(i);
        const float x = 30 + 1020 * scatter(k, 213);
        const float y = sandLine(x) + 40 + 220 * scatter(k, 215);
        const float r = 6 + 16 * scatter(k, 217);
        const Rgba stone = mix(hex(0x8c8070), hex(0xc9b79a), scatter(k, 219));
        Path pebble;
        pebble.ellipse(x, y, r * 1.4f, r);
        canvas.shadow(pebble, 4, hex(0x3b2f1f, 0.35f), 2, 4);
        canvas.fill(pebble, [=](float px, float py) {
            return shade(stone, 1.15f - 0.35f * smoothstep(y - r, y + r, py) + 0.1f * (px - x) / r);
        });
    }
    // Boulders piled on the right, lit from above, each casting a shadow on the sand.
    const float boulders[][4] = {
        {1010, 1560, 190, 150}, {820, 1700, 170, 120}, {1000, 1800, 210, 140}, {700, 1820, 110, 80}};
    for (std::size_t i = 0; i < std::size(boulders); ++i) {
        const float cx = boulders[i][0], cy = boulders[i][1], rx = boulders[i][2], ry = boulders[i][3];
        std::vector<Point> outline;
        constexpr int kCorners = 14;
        for (int c = 0; c < kCorners; ++c) {
            const float a = 2 * kPi * static_cast<float>(c) / kCorners;
            const float r = 0.85f + 0.3f * scatter(static_cast<uint32_t>(c), 221 + static_cast<uint32_t>(i));
            outline.push_back(
                {cx + rx * r * std::cos(a), cy + ry * r * std::sin(a) * (std::sin(a) > 0 ? 0.8f : 1.0f)});
        }
        Path boulder;
        boulder.smoothLoop(outline);
        canvas.shadow(boulder, 18, hex(0x0b1a2a, 0.5f), 14, 22);
        canvas.fill(boulder, [=](float x, float y) {
            const float lit = clamp01(0.6f - (y - cy) / (1.6f * ry) - 0.15f * (x - cx) / rx);
            const Rgba rock = mix(hex(0x1c2e42), hex(0x6d93aa), lit);
            return shade(rock, 0.88f + 0.24f * fractal(x / 28, y / 22, 3, 231));
        });
    }
    return true;
}

// --- Fish ----------------------------------------------------------------------------------------

constexpr int kFrames = 4;

// A fish facing right: its body from the tail's root (x0) to the nose, length × depth, about the
// line cy; wag -1 … 1 sets the tail; the look is the body's paint in body units (u 0 at the
// tail's root to 1 at the nose, v -1 at the back to 1 at the belly).
struct Fish {
    float length = 150, depth = 80;
    Rgba fin;
    Rgba finEdge;
    Rgba tail;  // the tail fin's colour when it differs from the other fins' (a = 0: the same)
    std::function<Rgba(float u, float v)> body;
    float dorsal = 0.85f;  // how tall the fin on the back stands, in half depths
};

void drawFish(Canvas& canvas, const Fish& f, float x0, float cy, float wag, float flap) {
    const float L = f.length, D = f.depth / 2;
    auto at = [&](float u, float v) { return Point{x0 + u * L, cy + v * D}; };
    auto fin = [&](const Path& path) { canvas.fill(path, [&](float, float) { return f.fin; }); };
    Path tail;
    const Point root = at(0.04f, 0), top = at(-0.3f, -1.0f + 0.3f * wag),
                bottom = at(-0.3f, 1.0f + 0.3f * wag);
    const Point notch = at(-0.17f, 0.25f * wag);
    tail.moveTo(root.x, root.y - 0.22f * D)
        .quadTo(at(-0.12f, -0.5f + 0.1f * wag).x, at(-0.12f, -0.5f + 0.1f * wag).y, top.x, top.y)
        .quadTo(notch.x - 0.02f * L, notch.y - 0.4f * D, notch.x, notch.y)
        .quadTo(notch.x - 0.02f * L, notch.y + 0.4f * D, bottom.x, bottom.y)
        .quadTo(at(-0.12f, 0.5f + 0.1f * wag).x, at(-0.12f, 0.5f + 0.1f * wag).y, root.x, root.y + 0.22f * D)
        .close();
    Path dorsal;
    dorsal.moveTo(at(0.22f, -0.62f).x, at(0.22f, -0.62f).y)
        .quadTo(at(0.38f, -1 - f.dorsal).x, at(0.38f, -1 - f.dorsal).y, at(0.58f, -1 - 0.55f * f.dorsal).x,
                at(0.58f, -1 - 0.55f * f.dorsal).y)
        .quadTo(at(0.66f, -0.95f).x, at(0.66f, -0.95f).y, at(0.72f, -0.82f).x, at(0.72f, -0.82f).y)
        .close();
    Path anal;
    anal.moveTo(at(0.3f, 0.7f).x, at(0.3f, 0.7f).y)
        .quadTo(at(0.4f, 1.45f).x, at(0.4f, 1.45f).y, at(0.56f, 1.3f).x, at(0.56f, 1.3f).y)
        .quadTo(at(0.6f, 1.0f).x, at(0.6f, 1.0f).y, at(0.62f, 0.82f).x, at(0.62f, 0.82f).y)
        .close();
    // Fins are drawn twice: the edge colour, then the fin a little inside it.
    for (const Path* p : {&tail, &dorsal, &anal}) canvas.fill(*p, f.finEdge);
    auto inset = [&](const Path& p, const Point& centre) {
        return p.translated(-centre.x, -centre.y).scaled(0.9f, 0.86f).translated(centre.x, centre.y);
    };
    if (f.tail.a > 0) {
        canvas.fill(inset(tail, at(-0.15f, 0)), f.tail);
    } else {
        fin(inset(tail, at(-0.15f, 0)));
    }
    fin(inset(dorsal, at(0.45f, -1.1f)));
    fin(inset(anal, at(0.45f, 1.05f)));

    Path body;
    const Point nose = at(1, 0.05f);
    body.moveTo(root.x, root.y - 0.2f * D)
        .cubicTo(at(0.15f, -0.45f).x, at(0.15f, -0.45f).y, at(0.35f, -1.0f).x, at(0.35f, -1.0f).y,
                 at(0.62f, -0.98f).x, at(0.62f, -0.98f).y)
        .cubicTo(at(0.86f, -0.95f).x, at(0.86f, -0.95f).y, at(1.02f, -0.45f).x, at(1.02f, -0.45f).y, nose.x,
                 nose.y)
        .cubicTo(at(0.99f, 0.55f).x, at(0.99f, 0.55f).y, at(0.8f, 1.0f).x, at(0.8f, 1.0f).y,
                 at(0.55f, 1.0f).x, at(0.55f, 1.0f).y)
        .cubicTo(at(0.32f, 1.0f).x, at(0.32f, 1.0f).y, at(0.15f, 0.5f).x, at(0.15f, 0.5f).y, root.x,
                 root.y + 0.2f * D)
        .close();
    canvas.fill(body, [&](float x, float y) {
        const float u = (x - x0) / L, v = (y - cy) / D;
        Rgba c = f.body(u, v);
        // Light from above: a sheen on the upper flank, the belly side in shadow.
        const float sheen =
            std::exp(-((u - 0.62f) * (u - 0.62f) / 0.03f + (v + 0.45f) * (v + 0.45f) / 0.06f));
        c = mix(c, hex(0xffffff), 0.35f * sheen);
        return shade(c, 1.0f - 0.18f * smoothstep(0.2f, 1.0f, v));
    });
    // The gill line, the pectoral fin (flapping), the eye.
    const Point gill = at(0.76f, 0);
    canvas.fill(arc(gill.x - 0.35f * D, gill.y, 0.5f * D, 0.03f * D + 0.6f, -50, 50),
                solid(withAlpha(hex(0x000000), 0.22f)), around(gill.x, gill.y, 0.6f * D, 0.6f * D));
    Path pectoral;
    pectoral.moveTo(0, 0)
        .quadTo(-0.16f * L, -0.25f * D, -0.3f * L, 0.05f * D)
        .quadTo(-0.14f * L, 0.25f * D, 0, 0)
        .close();
    canvas.fill(pectoral.rotated(-20 + 25 * flap).translated(at(0.68f, 0.25f).x, at(0.68f, 0.25f).y),
                withAlpha(f.fin, 0.75f));
    const Point eye = at(0.84f, -0.2f);
    const float r = 0.13f * D + 1.5f;
    canvas.fill(circle(eye.x, eye.y, r), solid(hex(0xf4f4f0)), around(eye.x, eye.y, r, r));
    canvas.fill(circle(eye.x + 0.15f * r, eye.y, 0.68f * r), solid(hex(0x101418)),
                around(eye.x, eye.y, r, r));
    canvas.fill(circle(eye.x + 0.35f * r, eye.y - 0.3f * r, 0.22f * r), solid(hex(0xffffff)),
                around(eye.x, eye.y, r, r));
}

// Each frame: the tail and the pectoral fin at their place in the beat.
template <typename DrawFrame>
bool frames(int cellWidth, DrawFrame draw) {
    for (int frame = 0; frame < kFrames; ++frame) {
        const float phase = 2 * kPi * static_cast<float>(frame) / kFrames;
        draw(static_cast<float>(frame * cellWidth), std::sin(phase), std::cos(phase));
    }
    return true;
}

// How far (in body lengths) a point is outside a band across the body, bowed like the gill;
// negative inside (a clownfish's white bars).
float band(float u, float v, float centre, float halfWidth) {
    return std::fabs(u - centre - 0.05f * v * v) - halfWidth;
}

Fish clownfish() {
    Fish f;
    f.length = 150;
    f.depth = 82;
    f.fin = hex(0xff8a2a, 0.95f);
    f.finEdge = hex(0x1b1410, 0.95f);
    f.dorsal = 0.55f;
    f.body = [](float u, float v) {
        Rgba c = mix(hex(0xff6f12), hex(0xffa043), smoothstep(-0.9f, 0.9f, v));
        for (const auto& b : {std::pair{0.74f, 0.042f}, std::pair{0.45f, 0.048f}, std::pair{0.1f, 0.03f}}) {
            const float d = band(u, v, b.first, b.second);
            if (d < 0.02f) c = mix(hex(0x141010), c, smoothstep(0.01f, 0.02f, d));
            if (d < 0.0f) c = mix(hex(0xfbfbf6), hex(0x141010), smoothstep(-0.012f, -0.003f, d));
        }
        return c;
    };
    return f;
}

Fish blueTang() {
    Fish f;
    f.length = 170;
    f.depth = 110;
    f.fin = hex(0x2458c8, 0.95f);
    f.finEdge = hex(0x0b1530, 0.95f);
    f.tail = hex(0xffd21a);
    f.dorsal = 0.35f;
    f.body = [](float u, float v) {
        Rgba c = mix(hex(0x1a4fc4), hex(0x3d8ff0), smoothstep(-0.9f, 0.9f, v));
        // The dark mark: a band from behind the eye back to the tail's root, and below it an
        // arc that leaves a blue patch between the two.
        const float upper = -0.5f + 0.4f * (0.85f - u) - 0.12f * std::sin(kPi * (u - 0.1f) / 0.76f);
        const float taper = smoothstep(0.08f, 0.3f, u) * (1 - smoothstep(0.68f, 0.88f, u));
        float mark = std::fabs(v - upper) - 0.16f * taper;
        if (u > 0.22f && u < 0.74f) {
            const float lower = upper + 0.5f * std::sin(kPi * (u - 0.22f) / 0.52f);
            mark = std::min(mark, std::fabs(v - lower) - 0.1f * std::sin(kPi * (u - 0.22f) / 0.52f));
        }
        c = mix(hex(0x0d1226), c, smoothstep(-0.02f, 0.04f, mark));
        if (u < 0.1f) c = mix(hex(0xffd21a), c, smoothstep(0.03f, 0.1f, u));
        return c;
    };
    return f;
}

Fish yellowfish() {
    Fish f;
    f.length = 76;
    f.depth = 60;
    f.fin = hex(0xffd84a, 0.95f);
    f.finEdge = hex(0xc88a12, 0.95f);
    f.dorsal = 0.7f;
    f.body = [](float u, float v) {
        Rgba c = mix(hex(0xffc928), hex(0xffe680), smoothstep(-0.9f, 0.9f, v));
        const float d = band(u, v, 0.84f, 0.05f);
        if (d < 0.02f) c = mix(hex(0x20160a), c, smoothstep(0.0f, 0.02f, d));
        return c;
    };
    return f;
}

constexpr int kClownCell = 240, kClownHeight = 160;
constexpr int kTangCell = 280, kTangHeight = 190;
constexpr int kSchoolCell = 300, kSchoolHeight = 190;

bool clownfishFrames(Canvas& canvas) {
    const Fish f = clownfish();
    return frames(kClownCell,
                  [&](float x, float wag, float flap) { drawFish(canvas, f, x + 62, 80, wag, flap); });
}

bool tangFrames(Canvas& canvas) {
    const Fish f = blueTang();
    return frames(kTangCell,
                  [&](float x, float wag, float flap) { drawFish(canvas, f, x + 66, 95, wag, flap); });
}

bool schoolFrames(Canvas& canvas) {
    const Fish f = yellowfish();
    // Tail root, middle line and beat offset of each fish of the school.
    const float places[][3] = {{50, 58, 0.0f}, {175, 98, 1.3f}, {85, 142, 2.4f}};
    return frames(kSchoolCell, [&](float x, float wag, float flap) {
        for (const auto& p : places) {
            const float w = std::sin(std::asin(std::clamp(wag, -1.0f, 1.0f)) + p[2]);
            drawFish(canvas, f, x + p[0], p[1], w, flap);
        }
    });
}

// --- Kelp and bubbles --------------------------------------------------------------------------------

bool kelp(Canvas& canvas, int blades, uint32_t seed) {
    const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
    for (int i = 0; i < blades; ++i) {
        const auto k = static_cast<uint32_t>(i);
        const float base = w * (0.25f + 0.5f * scatter(k, seed));
        const float height = h * (0.55f + 0.45f * scatter(k, seed + 1));
        const float width = 22 + 16 * scatter(k, seed + 2);
        const float phase = 6 * scatter(k, seed + 3);
        const float lean = (scatter(k, seed + 4) - 0.5f) * w * 0.5f;
        constexpr int kSteps = 60;
        std::vector<Point> left, right;
        for (int s = 0; s <= kSteps; ++s) {
            const float t = static_cast<float>(s) / kSteps;
            const float cx = base + lean * t * t + 18 * std::sin(t * 7 + phase) * t;
            const float y = h - t * height;
            const float half =
                width * 0.5f * (1 - std::pow(t, 2.5f)) * (0.8f + 0.4f * std::sin(t * 19 + phase));
            left.push_back({cx - half, y});
            right.push_back({cx + half, y});
        }
        Path blade;
        blade.moveTo(left[0].x, left[0].y);
        for (const Point& p : left) blade.lineTo(p.x, p.y);
        for (auto it = right.rbegin(); it != right.rend(); ++it) blade.lineTo(it->x, it->y);
        blade.close();
        const Rgba dark = hex(0x1d5a34), light = hex(0x5cb85a);
        canvas.fill(blade, [&](float, float y) {
            const float t = (h - y) / height;
            return mix(dark, light, smoothstep(0, 1, t) * (0.7f + 0.3f * scatter(k, seed + 5)));
        });
    }
    return true;
}

bool bubble(Canvas& canvas) {
    constexpr float c = 32, r = 26;
    canvas.fill(circle(c, c, r), solid(hex(0xdff8ff, 0.12f)), around(c, c, r, r));
    canvas.fill(ring(c, c, r - 1.5f, 1.6f), solid(hex(0xf2fcff, 0.75f)), around(c, c, r, r));
    canvas.fill(arc(c, c, r - 7, 2.2f, 200, 250), solid(hex(0xffffff, 0.85f)), around(c, c, r, r));
    canvas.fill(circle(c + 9, c + 10, 3), solid(hex(0xffffff, 0.5f)), around(c, c, r, r));
    return true;
}

}  // namespace

void addAquariumThemePictures(std::vector<ThemePicture>& pictures) {
    pictures.push_back({"aquarium/bg/water.png", 1080, 1920, true, water});
    pictures.push_back(
        {"aquarium/fish-orange/fish.png", kClownCell * kFrames, kClownHeight, false, clownfishFrames});
    pictures.push_back({"aquarium/fish-blue/fish.png", kTangCell * kFrames, kTangHeight, false, tangFrames});
    pictures.push_back(
        {"aquarium/fish-yellow/fish.png", kSchoolCell * kFrames, kSchoolHeight, false, schoolFrames});
    pictures.push_back(
        {"aquarium/kelp-left/kelp.png", 320, 760, false, [](Canvas& c) { return kelp(c, 5, 301); }});
    pictures.push_back(
        {"aquarium/kelp-right/kelp.png", 240, 560, false, [](Canvas& c) { return kelp(c, 4, 311); }});
    pictures.push_back({"aquarium/bubble.png", 64, 64, false, bubble});
}

}  // namespace assets
