// Draws every picture the core loads from the packaged assets: the digit atlases of the
// clocks, the slide handle and its targets, the pattern and PIN controls, the label masks and
// the ripple surface. Only the geometry the core counts on is fixed (atlas cells, the 143 × 143
// dots, three stacked bands, two 80 × 128 halves, tileable strips); the rest is our own design.
//
// Run: themecore_draw_assets OUTPUT_DIR
#include "engine/platform/Fonts.h"
#include "tools/assets/Canvas.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace assets;

constexpr float kPi = 3.14159265358979f;
const Rgba kWhite = rgb(255, 255, 255);
const Rgba kAccent = rgb(96, 204, 255);
const Rgba kError = rgb(255, 96, 96);
const Rgba kDark = rgb(22, 26, 36);
const Rgba kShadow = rgb(0, 0, 0, 0.45f);
constexpr const char* kLatinFont = "Liberation Sans";
constexpr const char* kHanFont = "Droid Sans Fallback";

// Set by main() before anything is drawn, as save() prefixes it to each name.
std::string g_root;
// Counts failed text and failed saves separately, so one picture can add two. Drawing goes on
// after a failure, and main() turns a count above zero into exit status 1.
int g_failures = 0;

void save(const Canvas& canvas, const std::string& name) {
    if (!canvas.save(g_root + "/" + name)) ++g_failures;
}

Rgba withAlpha(Rgba colour, float alpha) {
    colour.a = alpha;
    return colour;
}

// Hue 0–1 around the colour wheel, full saturation and value.
Rgba hue(float h) {
    // Wraps any value into 0–1, so -0.25 and 0.75 are the same hue.
    h = h - std::floor(h);
    // Three ramps, clipped to 0–1 below. Hue 0 gives 2, 0 and -2, which clip to pure red; hue 1/3
    // gives 0, 2 and 0, pure green.
    const float r = std::fabs(h * 6 - 3) - 1, g = 2 - std::fabs(h * 6 - 2), b = 2 - std::fabs(h * 6 - 4);
    auto c = [](float v) { return std::fmin(1.0f, std::fmax(0.0f, v)); };
    return Rgba{c(r), c(g), c(b), 1};
}

// Rises from 0 at t = 0 to 1 at 0.5 and falls back to 0 at 1, with period 1. The label masks use
// it so that opposite ends match.
float bell(float t) {
    return 0.5f - 0.5f * std::cos(2 * kPi * t);
}

// --- Digit atlases ----------------------------------------------------------------------------

void digitAtlas(const std::string& name, const std::string& characters, int cellWidth, int cellHeight,
                float band, float squeeze, float shadow) {
    // One cell per character in the order given, so a character's position in the string is its
    // cell number: 11 characters 81 wide make a picture 891 wide. The style keeps the digits as
    // its reference, so a colon is scaled like them.
    Canvas canvas(cellWidth * static_cast<int>(characters.size()), cellHeight);
    Canvas::TextStyle style;
    style.font = kLatinFont;
    style.bandFraction = band;
    style.squeeze = squeeze;
    if (!canvas.textCells(characters, cellWidth, 1, style, solid(kWhite), shadow, kShadow)) ++g_failures;
    save(canvas, name);
}

// --- Slide unlock ------------------------------------------------------------------------------

constexpr int kHandleSide = 84;

// level 0: at rest; 1–5: the drag frames, warmer and brighter as the handle travels.
void handle(const std::string& name, int level, bool halo) {
    Canvas canvas(kHandleSide, kHandleSide);
    const float c = kHandleSide / 2.0f;
    const float t = static_cast<float>(level) / 5.0f;
    const Rgba edge = mix(kWhite, kAccent, t);
    // The glow lies under the disc and ring, so it is drawn first. Drag frames have it regardless
    // of halo; its radius grows from 4 at level 0 to 14 at level 5, and its alpha from 0.35 to
    // 0.75.
    if (halo || level > 0)
        canvas.glow(ring(c, c, 30, 3), 4 + 2.5f * t * 4, withAlpha(edge, 0.35f + 0.4f * t));
    canvas.fill(circle(c, c, 30), withAlpha(mix(kWhite, kAccent, t * 0.6f), 0.18f + 0.2f * t));
    canvas.fill(ring(c, c, 30, 2.5f), withAlpha(edge, 0.95f));
    // Chevrons both ways: the handle goes right to unlock and left for the other action.
    for (float side : {-1.0f, 1.0f}) {
        // The sign of side mirrors the chevron: with the centre at 42, the right one runs from 54
        // to its tip at 61 and the left one from 30 to 23.
        const float tip = c + side * 19, back = c + side * 12;
        canvas.fill(unite(segment(back, c - 7, tip, c, 2.2f), segment(tip, c, back, c + 7, 2.2f)),
                    withAlpha(kWhite, 0.9f));
    }
    canvas.fill(circle(c, c, 5.5f), withAlpha(kWhite, 0.95f));
    save(canvas, name);
}

void targetRefresh() {
    Canvas canvas(80, 80);
    canvas.fill(circle(40, 40, 36), withAlpha(kWhite, 0.12f));
    canvas.fill(ring(40, 40, 36, 1.5f), withAlpha(kWhite, 0.5f));
    // The sweep from 50° to 330° leaves an 80° gap around 3 o'clock, where the arrow head sits.
    canvas.fill(arc(40, 40, 20, 3.2f, 50, 330), withAlpha(kWhite, 0.95f));
    // Arrow head at the arc's open end (50°), pointing along the turn.
    const float a = 50 * kPi / 180;
    const float hx = 40 + 20 * std::cos(a), hy = 40 + 20 * std::sin(a);
    canvas.fill(triangle(hx - 9, hy - 3, hx + 7, hy - 6, hx + 1, hy + 9), withAlpha(kWhite, 0.95f));
    save(canvas, "ref.png");
}

void targetLock() {
    Canvas canvas(80, 80);
    canvas.fill(circle(40, 40, 36), withAlpha(kWhite, 0.12f));
    canvas.fill(ring(40, 40, 36, 1.5f), withAlpha(kWhite, 0.5f));
    // With y down, 180° to 360° is the upper half of the circle. The legs end at y = 42, below the
    // body's top at 38, so no gap shows between them.
    const Sdf shackle =
        unite(arc(40, 34, 10, 3, 180, 360), unite(segment(30, 34, 30, 42, 3), segment(50, 34, 50, 42, 3)));
    const Sdf body =
        subtract(roundedBox(40, 50, 16, 12, 4), unite(circle(40, 47, 3.5f), segment(40, 47, 40, 55, 1.6f)));
    // Shackle and body are filled as one shape; filled apart, their overlap would be more opaque
    // than the rest.
    canvas.fill(unite(shackle, body), withAlpha(kWhite, 0.95f));
    save(canvas, "lock.png");
}

// --- Pattern and PIN controls ----------------------------------------------------------------------

Canvas::TextStyle hanStyle(const std::string& reference, float band) {
    Canvas::TextStyle style;
    style.font = kHanFont;
    style.reference = reference;
    style.bandFraction = band;
    return style;
}

// The band is half the height, so in a caption 90 high the reference ink is 45 tall. A line too
// wide for the picture is narrowed to fit.
void caption(const std::string& name, const std::string& text, int width, int height, const Rgba& colour) {
    Canvas canvas(width, height);
    if (!canvas.text(text, 0, 0, static_cast<float>(width), static_cast<float>(height), hanStyle("图", 0.5f),
                     colour, 3, kShadow))
        ++g_failures;
    save(canvas, name);
}

void switchButton() {
    Canvas canvas(260, 84);
    canvas.fill(roundedBox(130, 42, 126, 38, 38), withAlpha(kWhite, 0.14f));
    // The inner box is 2.5 smaller in half width, half height and corner radius, which leaves an
    // outline of even thickness. A radius equal to the half height makes the ends full
    // semicircles.
    canvas.fill(subtract(roundedBox(130, 42, 126, 38, 38), roundedBox(130, 42, 123.5f, 35.5f, 35.5f)),
                withAlpha(kWhite, 0.8f));
    if (!canvas.text("数字密码", 20, 0, 220, 84, hanStyle("数", 0.42f), kWhite)) ++g_failures;
    save(canvas, "lwp/link_bottom.png");
}

constexpr int kDotSide = 143;

void dot(const std::string& name, const Rgba& colour, bool lit) {
    Canvas canvas(kDotSide, kDotSide);
    // 71.5 is the centre of the middle pixel, as the side is odd, so the dot is symmetrical to the
    // pixel.
    const float c = kDotSide / 2.0f;
    // Glow, tint, ring and core are laid from back to front; an unlit dot has only the last two,
    // thinner and smaller.
    if (lit) canvas.glow(ring(c, c, 44, 4), 10, withAlpha(colour, 0.6f));
    if (lit) canvas.fill(circle(c, c, 44), withAlpha(colour, 0.16f));
    canvas.fill(ring(c, c, 44, lit ? 3.5f : 2.5f), withAlpha(colour, lit ? 1.0f : 0.85f));
    canvas.fill(circle(c, c, lit ? 15 : 9), withAlpha(colour, lit ? 1.0f : 0.75f));
    save(canvas, name);
}

constexpr int kKeySide = 200;

void key(int digit, bool lit) {
    Canvas canvas(kKeySide, kKeySide);
    const float c = kKeySide / 2.0f;
    canvas.fill(circle(c, c, 92), withAlpha(kWhite, lit ? 0.88f : 0.08f));
    canvas.fill(ring(c, c, 92, 2.5f), withAlpha(kWhite, 0.85f));
    Canvas::TextStyle style;
    style.font = kLatinFont;
    style.bandFraction = 0.42f;
    // The box is centred on the key, at 40 + 60 = 30 + 70 = 100. A lit key has a nearly white
    // disc, so its digit turns dark to stay readable.
    if (!canvas.text(std::to_string(digit), 40, 30, 120, 140, style, lit ? kDark : kWhite)) ++g_failures;
    char name[64];
    // The letter c marks the lit picture: digit 7 gives num_7.png and num_c7.png.
    std::snprintf(name, sizeof name, "lwp/num_%s%d.png", lit ? "c" : "", digit);
    save(canvas, name);
}

void deleteKey() {
    Canvas canvas(160, 112);
    // The five strokes are united before filling, so the corners where they meet are no denser
    // than the lines.
    const Sdf outline = unite(
        unite(segment(20, 56, 52, 22, 3), segment(20, 56, 52, 90, 3)),
        unite(unite(segment(52, 22, 140, 22, 3), segment(52, 90, 140, 90, 3)), segment(140, 22, 140, 90, 3)));
    canvas.fill(outline, withAlpha(kWhite, 0.9f));
    canvas.fill(unite(segment(78, 40, 110, 72, 3.5f), segment(110, 40, 78, 72, 3.5f)),
                withAlpha(kWhite, 0.9f));
    save(canvas, "lwp/img_del.png");
}

void codeHint(int filled) {
    Canvas canvas(300, 60);
    for (int i = 0; i < 4; ++i) {
        // Centres of four equal cells across 300 pixels: 37.5, 112.5, 187.5 and 262.5. The first
        // filled places get discs and the others rings.
        const float x = 37.5f + 75.0f * static_cast<float>(i);
        if (i < filled) {
            canvas.fill(circle(x, 30, 14), withAlpha(kWhite, 0.95f));
        } else {
            canvas.fill(ring(x, 30, 13, 2), withAlpha(kWhite, 0.8f));
        }
    }
    // The picture with nothing entered has no number in its name; the others end in 1 to 4.
    save(canvas, filled == 0 ? "lwp/img_codehint.png" : "lwp/img_codehint" + std::to_string(filled) + ".png");
}

// --- Label masks (multiplied onto the text: white leaves it as it is) ---------------------------

void colourBands() {
    constexpr int kWidth = 240, kBand = 80;
    Canvas canvas(kWidth, kBand * 3);
    const Rgba ends[3][2] = {{rgb(255, 160, 60), rgb(255, 80, 170)},
                             {rgb(60, 220, 255), rgb(150, 100, 255)},
                             {rgb(110, 240, 120), rgb(255, 230, 70)}};
    canvas.paintAll([&](float x, float y) {
        // Integer division makes hard steps at y = 80 and y = 160, so the gradients of
        // neighbouring bands do not mix.
        const int band = std::min(2, static_cast<int>(y) / kBand);
        return mix(ends[band][0], ends[band][1], x / kWidth);
    });
    save(canvas, "lwp/colorchange.png");
}

void gleam(const std::string& name, int width, int height, const Rgba& colour) {
    Canvas canvas(width, height);
    // The tint is strongest in the middle and fades to white at both sides, so copies set side by
    // side join without a visible edge.
    canvas.paintAll([&](float x, float) { return mix(kWhite, colour, bell(x / static_cast<float>(width))); });
    save(canvas, name);
}

void rainbowGleam(const std::string& name, bool leftToRight) {
    constexpr int kWidth = 256, kHeight = 128;
    Canvas canvas(kWidth, kHeight);
    canvas.paintAll([&](float x, float) {
        const float t = x / kWidth;
        // Only the order of the hues is mirrored; the bell is symmetrical. Its peak of 0.9 keeps a
        // tenth of white in the strongest colour.
        return mix(kWhite, hue(leftToRight ? t : 1 - t), bell(t) * 0.9f);
    });
    save(canvas, name);
}

void doubleSided() {
    Canvas canvas(160, 128);
    const Rgba gold = rgb(255, 200, 70), cyan = kAccent;
    canvas.paintAll([&](float x, float) {
        const bool left = x < 80;
        // Each half runs through its own bell, so both are white where they meet at x = 80 and at
        // the outer sides.
        const float t = (left ? x : x - 80) / 80;
        return mix(kWhite, left ? gold : cyan, bell(t));
    });
    save(canvas, "lwp/doublesideflow.png");
}

void moveUpStrip() {
    // Odd tiles are turned by 180°, so a top-to-bottom gradient tiles without seams.
    Canvas canvas(128, 96);
    canvas.paintAll([](float, float y) { return mix(kWhite, rgb(120, 190, 255), y / 96); });
    save(canvas, "lwp/colormask.png");
}

void opacitySweep() {
    Canvas canvas(256, 96);
    // Only the alpha varies: about 1 at the top and bottom rows and 0.15 halfway down, so stacked
    // copies join smoothly. The canvas starts empty, so the paint's alpha is stored as it is.
    canvas.paintAll([](float, float y) { return withAlpha(kWhite, 1 - 0.85f * bell(y / 96)); });
    save(canvas, "lwp/opacitymask.png");
}

void wheel(const std::string& name, bool rainbow) {
    constexpr int kSide = 512;
    Canvas canvas(kSide, kSide);
    canvas.paintAll([&](float x, float y) {
        // Maps the direction from the centre to 0–1, with the jump from 1 to 0 on the left side.
        // Hue and bell both repeat there, so no seam shows.
        const float angle = std::atan2(y - kSide / 2.0f, x - kSide / 2.0f) / (2 * kPi) + 0.5f;
        if (rainbow) return mix(hue(angle), kWhite, 0.25f);
        // Doubling the angle gives two pink peaks, straight up at 0.25 and straight down at 0.75,
        // with white to the left and right.
        return mix(kWhite, rgb(255, 105, 180), bell(angle * 2));
    });
    save(canvas, name);
}

// --- Ripple surface ----------------------------------------------------------------------------------

void rippleTexture() {
    constexpr int kWidth = 270, kHeight = 480;
    Canvas canvas(kWidth, kHeight);
    const Rgba top = rgb(24, 110, 150), bottom = rgb(8, 30, 70);
    canvas.paintAll([&](float x, float y) {
        Rgba water = mix(top, bottom, y / kHeight);
        // Caustics: a net of bright wavy lines, as light focused by a rippled surface.
        const float u = x / 17, v = y / 17;
        const float a = u + 0.8f * std::sin(v * 0.9f + 0.5f * std::sin(u * 0.6f));
        const float b = v * 0.85f + 0.8f * std::sin(u * 1.1f + 0.4f * std::sin(v * 0.7f));
        // Lines appear where the sine passes zero, and the seventh power keeps them thin: a sine
        // of 0.5 leaves under 0.01. The sum peaks at 0.55 × 2 = 1.1, so with the factor 0.8 below
        // the mix stays under 1. The last factor dims the net towards the bottom.
        const float light =
            0.55f *
            (std::pow(1 - std::fabs(std::sin(a)), 7.0f) + std::pow(1 - std::fabs(std::sin(b)), 7.0f)) *
            (1 - 0.45f * y / kHeight);
        return mix(water, rgb(190, 245, 255), light * 0.8f);
    });
    save(canvas, "lwp/ripple_texture.png");
}

}  // namespace

int main(int argc, char** argv) {
    // Wrong usage exits with 2, apart from the 1 that reports failed pictures.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    g_root = argv[1];
    // The same faces wherever the pictures are drawn.
    eng::Fonts::getInstance().useConfiguration(THEMECORE_FONT_CONFIG);
    ::mkdir(g_root.c_str(), 0755);
    ::mkdir((g_root + "/lwp").c_str(), 0755);

    digitAtlas("nums_font.png", "0123456789:", 81, 131, 0.72f, 1.0f, 4);
    // Thirteen narrow cells, the dot and slash first, so the digit d is in cell d + 2. A shadow of
    // 0 draws none.
    digitAtlas("num2.png", "./0123456789:", 12, 32, 0.62f, 0.8f, 0);

    // Level 0 is left out of the loop because the resting handle has its own two files, without
    // and with the halo.
    for (int level = 1; level <= 5; ++level) handle("1_" + std::to_string(level) + ".png", level, false);
    handle("2_1.png", 0, false);
    handle("2_2.png", 0, true);
    targetRefresh();
    targetLock();

    caption("lwp/link_top.png", "请绘制解锁图案", 640, 90, kWhite);
    caption("lwp/link_error.png", "图案错误，请重试", 640, 90, kError);
    switchButton();
    dot("lwp/point_a.png", kWhite, false);
    dot("lwp/point_b.png", kAccent, true);
    dot("lwp/point_c.png", kError, true);

    for (int digit = 0; digit <= 9; ++digit) {
        key(digit, false);
        key(digit, true);
    }
    deleteKey();
    caption("lwp/node_number_hint.png", "请输入密码", 520, 90, kWhite);
    for (int filled = 0; filled <= 4; ++filled) codeHint(filled);

    colourBands();
    gleam("lwp/colorleftflow.png", 128, 128, rgb(255, 200, 70));
    gleam("lwp/colorrightflow.png", 128, 128, kAccent);
    rainbowGleam("lwp/leftcolorflowchange.png", true);
    rainbowGleam("lwp/rightcolorflowchange.png", false);
    doubleSided();
    moveUpStrip();
    opacitySweep();
    wheel("lwp/pinktransform.png", false);
    wheel("lwp/rainbowrotation.png", true);
    rippleTexture();

    if (g_failures > 0) {
        std::fprintf(stderr, "assets: %d pictures failed\n", g_failures);
        return 1;
    }
    return 0;
}
