// The backdrop of themes/text-showcase: a deep gradient with a few large, soft lights out of
// focus, calm enough behind fourteen lines of animated text.
#include "tools/assets/Motifs.h"
#include "tools/assets/ThemePictures.h"

namespace assets {

namespace {

constexpr float kWidth = 1080, kHeight = 1920;

bool backdrop(Canvas& canvas) {
    verticalRamp(canvas, Ramp{{0, hex(0x0d1030)}, {0.5f, hex(0x1a1440)}, {1, hex(0x2a1438)}},
                 Area{0, 0, kWidth, kHeight});
    // Lights out of focus: a discs' worth of colour each, very faint, fading softly.
    const struct {
        float x, y, r;
        uint32_t colour;
        float alpha;
    } lights[] = {{180, 260, 260, 0x3a6cff, 0.22f},
                  {900, 520, 320, 0xff4fa0, 0.16f},
                  {240, 1180, 300, 0x2fd6c8, 0.14f},
                  {860, 1480, 360, 0xffb347, 0.12f},
                  {520, 1840, 300, 0x9a5cff, 0.18f}};
    for (const auto& light : lights)
        softLight(canvas, light.x, light.y, light.r, hex(light.colour, light.alpha));
    return true;
}

}  // namespace

void addTextShowcaseThemePictures(std::vector<ThemePicture>& pictures) {
    pictures.push_back({"text-showcase/bg/backdrop.png", 1080, 1920, true, backdrop});
}

}  // namespace assets
