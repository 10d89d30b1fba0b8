#pragma once
// Pieces of scenery the theme pictures share: skies, soft lights, stars, clouds, conifers and
// mirrored water. Each is drawn from its parameters alone (positions come from scatter, shapes
// from noise), so a picture is the same every time it is drawn.
#include "tools/assets/Canvas.h"
#include "tools/assets/Path.h"
#include "tools/assets/Shading.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace assets {

// The ramp from the area's top (0) to its bottom (1), painted over it.
void verticalRamp(Canvas& canvas, const Ramp& ramp, const Area& area);

// A round light fading smoothly to nothing at twice the radius.
void softLight(Canvas& canvas, float cx, float cy, float radius, const Rgba& colour);

// Stars scattered over the area: mostly faint pin-points, a few larger ones with a halo.
// visibility(y) in [0, 1] dims them where the sky gets light.
struct StarField {
    int count = 100;
    uint32_t seed = 1;
    float smallest = 0.8f, largest = 2.6f;
    Rgba colour = Rgba{1, 1, 1, 1};
    std::function<float(float y)> visibility = [](float) { return 1.0f; };
};
void stars(Canvas& canvas, const Area& area, const StarField& field);

// A soft cumulus, flat below and billowing above, shaded from its top colour to its bottom one.
struct Cloud {
    float cx = 0, cy = 0, rx = 100, ry = 40;
    Rgba top, bottom;
    float opacity = 1;
    uint32_t seed = 1;
};
void cloud(Canvas& canvas, const Cloud& cloud);

// A conifer standing on (cx, baseY): tiers of drooping branches about a thin trunk.
Path conifer(float cx, float baseY, float height, float halfWidth, uint32_t seed);

// A still lake below the waterline mirroring what is drawn above it: the mirror darkens and
// sinks into the deep colour towards the viewer, faint swell bands crowd towards the far shore,
// and a path of broken glints runs under the light (the sun or the moon) at lightX.
struct Lake {
    float waterline = 0;
    float wobble = 3;  // sideways sway of the mirror, in pixels at a depth of 100
    Rgba deep;
    float mirrorShade = 0.85f, mirrorDarkening = 0.2f;  // the mirror's brightness at the shore, and its loss
    float deepAtShore = 0.12f, deepGrowth = 0.5f;       // how much of the deep colour, and its growth
    float swellWaves = 26000, swellStrength = 0.02f;    // the swell bands' crowding and contrast
    float lightX = 0;
    float pathWidth = 26, pathGrowth = 0.2f;  // the glints' path at the shore, and its widening
    Rgba glint;
    float glintFade = 0.7f;  // how much of the glints is lost towards the viewer
    uint32_t seed = 1;
};
void lake(Canvas& canvas, const Lake& lake);

// A star's glint centred in the canvas: a soft glow, rays fading towards their ends (four, and
// four shorter diagonal ones when diagonal > 0) and a white core.
struct Glint {
    float glow = 7;
    Rgba glowColour;
    float reach = 28, diagonal = 0, width = 0.9f;
    Rgba rays;
    float core = 2.2f;
};
void glint(Canvas& canvas, const Glint& glint);

// A streak of light across the canvas (a shooting star, a comet): a tail that brightens towards
// a glowing head at the right end.
void streak(Canvas& canvas, float tailWidth, float head, const Rgba& colour);

// The digits of a clock (eleven cells: 0-9 and ':') in Liberation Sans, painted with ink and a
// soft shadow; band and squeeze as in Canvas::TextStyle.
bool clockDigits(Canvas& canvas, int cellWidth, float band, float squeeze, const Paint& ink,
                 float shadowRadius, const Rgba& shadow);

// A flock of birds beating their wings, one frame per cell of a row: each bird at its place in
// every cell, its wings at its own point of the beat.
void flock(Canvas& canvas, int frames, float cellWidth, const std::vector<Point>& birds, const Rgba& colour);

// Water below the waterline mirroring what is drawn above it, with a slight sideways wobble
// that grows with the distance from the shore; tint(mirrored colour, x, y) gives the water's
// (the mirrored alpha is kept, so a picture of a shore mirrors only its land).
void mirrorWater(Canvas& canvas, float waterline, float wobble,
                 const std::function<Rgba(const Rgba& mirrored, float x, float y)>& tint);

}  // namespace assets
