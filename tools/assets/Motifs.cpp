/*
 * Paints scenery onto a Canvas with y running down, mostly by handing it a colour function of the
 * pixel position and a box that bounds the work. Soft lights serve as building blocks for star
 * halos, glints and streaks, and the lake is the water mirror with its own tint. Layers go on back
 * to front, and the water reads back pixels already on the canvas, so the land and sky above it
 * must be drawn first. Randomness comes from seeds and indices and no state is kept between calls,
 * so equal parameters give equal shapes.
 */
#include "tools/assets/Motifs.h"

#include <algorithm>
#include <cmath>

namespace assets {

namespace {

// A soft light is drawn out to this many radii, where it has faded below a 255th.
constexpr float kLightReach = 2.0f;
// The alpha factor is exp(-2.5 d²) at d radii: about 0.08 at one radius and 0.00005 at two, so the
// edge of the painted box does not show. Lowering this without raising kLightReach would make that
// edge visible.
constexpr float kLightFalloff = 2.5f;

}  // namespace

void verticalRamp(Canvas& canvas, const Ramp& ramp, const Area& area) {
    // The height is a divisor below, so the area needs y1 greater than y0.
    const float height = area.y1 - area.y0;
    canvas.paint(area, [&](float, float y) { return ramp.at((y - area.y0) / height); });
}

void softLight(Canvas& canvas, float cx, float cy, float radius, const Rgba& colour) {
    canvas.paint(around(cx, cy, kLightReach * radius, kLightReach * radius), [=](float x, float y) {
        const float d = std::hypot(x - cx, y - cy) / radius;
        return withAlpha(colour, colour.a * std::exp(-kLightFalloff * d * d));
    });
}

// A star's place, size and brightness come from seed to seed + 3 at its own index, so raising the
// count adds stars without moving the earlier ones. Fields that should look unrelated need seeds
// at least 4 apart.
void stars(Canvas& canvas, const Area& area, const StarField& field) {
    for (int i = 0; i < field.count; ++i) {
        const auto index = static_cast<uint32_t>(i);
        const float x = area.x0 + (area.x1 - area.x0) * scatter(index, field.seed);
        const float y = area.y0 + (area.y1 - area.y0) * scatter(index, field.seed + 1);
        const float size = scatter(index, field.seed + 2);
        // Cubing keeps most radii near the smallest: with the default sizes a value of 0.5 gives
        // 0.8 + 1.8 * 0.125, about 1.03 pixels.
        const float radius = field.smallest + (field.largest - field.smallest) * size * size * size;
        const float brightness = (0.45f + 0.55f * scatter(index, field.seed + 3)) * field.visibility(y);
        if (brightness <= 0.02f) continue;
        // With the default sizes the limit is 1.56 pixels, which takes a size value above about
        // 0.75. The halo goes down first so that the star's disc lies over it.
        if (radius > 0.6f * field.largest)
            softLight(canvas, x, y, radius * 3.5f, withAlpha(field.colour, 0.3f * brightness));
        canvas.fill(circle(x, y, radius), solid(withAlpha(field.colour, brightness)),
                    around(x, y, radius, radius));
    }
}

void cloud(Canvas& canvas, const Cloud& c) {
    // The box is larger than the ellipse because the noise can push the cloud's edge outside it.
    canvas.paint(around(c.cx, c.cy, c.rx * 1.2f, c.ry * 1.6f), [&](float x, float y) {
        const float u = (x - c.cx) / c.rx, v = (y - c.cy) / c.ry;
        // Flatter below the middle line than above it: cumulus sit on a level base.
        const float vv = v > 0 ? v * 2.2f : v;
        // Without noise the edge lies where this is zero: at v = -1 above the middle, but at about
        // v = 0.45 below it, where v is stretched by 2.2.
        const float envelope = 1 - (u * u + vv * vv);
        const float billow = fractal(x / (c.rx * 0.28f), y / (c.ry * 0.5f), 4, c.seed) - 0.5f;
        // The noise breaks up the edge and loses strength below the middle, which keeps the base
        // smoother than the crown.
        const float density = envelope + 0.9f * billow * (1 - 0.5f * std::max(0.0f, v));
        const float alpha = smoothstep(0.02f, 0.3f, density) * c.opacity;
        // Height and billow together choose the shade: with no billow, v = -0.5 gives 0.8, close
        // to the top colour, and v = 0.5 gives 0.2.
        const float light = clamp01(0.5f - 0.6f * v + 0.8f * billow);
        return withAlpha(mix(c.bottom, c.top, light), alpha);
    });
}

// Builds one closed outline: down the right side from the tip, round the foot of the trunk and
// back up the left. The jitter can carry a branch up to about 18% beyond halfWidth, so leave room
// for that when placing trees.
Path conifer(float cx, float baseY, float height, float halfWidth, uint32_t seed) {
    // About one tier of branches for every 45 pixels of height.
    const int tiers = std::clamp(static_cast<int>(height / 45), 6, 24);
    const float top = baseY - height;
    const float crown = height * 0.9f;
    const float trunk = std::max(1.5f, halfWidth * 0.07f);
    // One side's outline from the tip down, as (offset from the axis, y) pairs.
    auto side = [&](uint32_t sideSeed) {
        std::vector<Point> points;
        for (int k = 0; k < tiers; ++k) {
            const auto index = static_cast<uint32_t>(k);
            // The random part moves a tier down by less than a third of a step, so tiers stay in
            // order and the last one stays within the crown.
            const float t = (static_cast<float>(k) + 0.7f + 0.3f * scatter(index, sideSeed + 7)) / tiers;
            const float jitter = 0.78f + 0.4f * scatter(index, sideSeed);
            const float reach = halfWidth * (0.1f + 0.9f * std::pow(t, 0.85f)) * jitter;
            const float tip = top + crown * t;
            const float step = crown / static_cast<float>(tiers);
            // Six points make one tier: out along the upper edge to the drooping end, then back in
            // along the underside to a notch near the trunk.
            points.push_back({reach * 0.22f, tip - step * 0.9f});
            points.push_back({reach * 0.6f, tip - step * 0.42f});
            points.push_back({reach * 0.94f, tip - step * 0.06f});
            points.push_back({reach, tip + step * 0.14f});
            points.push_back({reach * 0.58f, tip + step * 0.02f});
            points.push_back({reach * 0.24f, tip - step * 0.12f});
        }
        return points;
    };
    // Different seeds keep the two sides from being mirror images.
    const std::vector<Point> right = side(seed), left = side(seed + 101);
    Path path;
    path.moveTo(cx, top);
    for (const Point& p : right) path.lineTo(cx + p.x, p.y);
    path.lineTo(cx + trunk, top + crown).lineTo(cx + trunk, baseY).lineTo(cx - trunk, baseY);
    path.lineTo(cx - trunk, top + crown);
    // Walked from the bottom up, since the outline has just reached the left of the trunk; the
    // other order would make it cross itself.
    for (auto it = left.rbegin(); it != left.rend(); ++it) path.lineTo(cx - it->x, it->y);
    return path.close();
}

void lake(Canvas& canvas, const Lake& l) {
    const float bottom = static_cast<float>(canvas.height());
    mirrorWater(canvas, l.waterline, l.wobble, [&](const Rgba& mirrored, float x, float y) {
        // Runs from 0 at the shore to 1 at the canvas's bottom edge, so the waterline must lie
        // above that edge.
        const float depth = (y - l.waterline) / (bottom - l.waterline);
        Rgba water = mix(shade(mirrored, l.mirrorShade - l.mirrorDarkening * depth), l.deep,
                         l.deepAtShore + l.deepGrowth * depth);
        // Dividing by the distance crowds the bands towards the shore. With 26000 waves, and
        // leaving the noise aside, a band is about 6 pixels tall at 100 below the shore and 39 at
        // 340. The 60 keeps the divisor from reaching zero at the waterline.
        const float swell =
            std::sin(l.swellWaves / (y - l.waterline + 60) + 2.5f * noise(x / 250, y / 85, l.seed));
        water = shade(water, 1 + l.swellStrength * swell * (1 - depth));
        const float across = (x - l.lightX) / (l.pathWidth + l.pathGrowth * (y - l.waterline));
        // The noise is stretched far more in x than in y, which makes flat dashes, and the
        // threshold leaves gaps between them. With the default path, 100 pixels below the shore,
        // they weaken to 37% at 46 pixels from lightX.
        const float glints =
            smoothstep(0.63f, 0.88f, noise(x / 28, y / 2.7f, l.seed + 1)) * std::exp(-across * across);
        return mix(water, l.glint, glints * 0.85f * (1 - l.glintFade * depth));
    });
}

void glint(Canvas& canvas, const Glint& g) {
    // Half the width serves as the centre in both directions, so the star is centred on a square
    // canvas.
    const float c = static_cast<float>(canvas.width()) / 2;
    softLight(canvas, c, c, g.glow, g.glowColour);
    auto rays = [&](float reach, float slant) {
        const float dx = reach * std::cos(slant), dy = reach * std::sin(slant);
        // The second segment is the first turned by a quarter. Uniting them fills the crossing
        // once, where two separate fills would blend there twice.
        const Sdf pair = unite(segment(c - dx, c - dy, c + dx, c + dy, g.width),
                               segment(c + dy, c - dx, c - dy, c + dx, g.width));
        canvas.fill(
            pair, [&](float x, float y) { return withAlpha(g.rays, 1 - std::hypot(x - c, y - c) / reach); },
            around(c, c, reach, reach));
    };
    rays(g.reach, 0);
    if (g.diagonal > 0) rays(g.diagonal, 3.14159265f / 4);
    canvas.fill(circle(c, c, g.core), solid(hex(0xffffff)), around(c, c, g.core, g.core));
}

void streak(Canvas& canvas, float tailWidth, float head, const Rgba& colour) {
    const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height()), c = h / 2;
    // The head's light reaches two radii, so it ends just at the right edge: a width of 200 and a
    // head of 12 put the tip at 176.
    const float tip = w - 2 * head;
    canvas.fill(
        segment(0.6f * c, c, tip, c, tailWidth),
        [=](float x, float) { return withAlpha(colour, std::pow(x / w, 2.3f)); }, Area{0, 0, w, h});
    softLight(canvas, tip, c, head, hex(0xffffff));
}

// The string sets the order of the cells, so a digit's value is its cell index and the colon has
// index 10. The result is that of textCells, so a caller must check it.
bool clockDigits(Canvas& canvas, int cellWidth, float band, float squeeze, const Paint& ink,
                 float shadowRadius, const Rgba& shadow) {
    Canvas::TextStyle style;
    style.font = "Liberation Sans";
    style.bandFraction = band;
    style.squeeze = squeeze;
    return canvas.textCells("0123456789:", cellWidth, 2, style, ink, shadowRadius, shadow);
}

void flock(Canvas& canvas, int frames, float cellWidth, const std::vector<Point>& birds, const Rgba& colour) {
    constexpr float kTurn = 6.2831853f;
    for (int frame = 0; frame < frames; ++frame) {
        for (std::size_t b = 0; b < birds.size(); ++b) {
            // The phase stops one step short of a full turn, so the last frame leads back into the
            // first. With 8 frames, bird 1 in frame 2 is at 0.25 + 0.3 = 0.55, its wings almost
            // fully down.
            const float phase =
                static_cast<float>(frame) / static_cast<float>(frames) + 0.3f * static_cast<float>(b);
            const float lift = std::cos(phase * kTurn);
            const float x = static_cast<float>(frame) * cellWidth + birds[b].x, y = birds[b].y;
            // The middle bird a little larger, as if nearer.
            const float span = b == birds.size() / 2 ? 15.0f : 12.0f;
            Path bird;
            // The upper edge runs from wing tip to wing tip and the lower edge returns, meeting it
            // at both tips, so the wings taper. The fill is not limited to the cell: a bird closer
            // to its side than the span spills into the next one.
            bird.moveTo(x - span, y - 9 * lift)
                .quadTo(x - span * 0.45f, y - 6 * lift - 3, x, y + 2)
                .quadTo(x + span * 0.45f, y - 6 * lift - 3, x + span, y - 9 * lift)
                .quadTo(x + span * 0.45f, y - 6 * lift + 1, x, y + 5)
                .quadTo(x - span * 0.45f, y - 6 * lift + 1, x - span, y - 9 * lift)
                .close();
            canvas.fill(bird, colour);
        }
    }
}

void mirrorWater(Canvas& canvas, float waterline, float wobble,
                 const std::function<Rgba(const Rgba& mirrored, float x, float y)>& tint) {
    const Area water{0, waterline, static_cast<float>(canvas.width()), static_cast<float>(canvas.height())};
    canvas.paint(water, [&](float x, float y) {
        const float depth = y - waterline;
        // The sway grows with the square root of the depth: half strength at 25 pixels, full at
        // 100. The two sines add up to 1.5 at most, so a wobble of 3 shifts by up to 4.5 pixels at
        // a depth of 100.
        const float sway = wobble * std::sqrt(depth / 100) *
                           (std::sin(depth * 0.09f + 0.8f * std::sin(x * 0.004f)) +
                            0.5f * std::sin(depth * 0.23f + x * 0.002f));
        // Taking off the half turns a pixel centre into a column index: x = 10.5 with a sway of
        // 0.25 gives column 10 and a quarter of column 11.
        const float sx = x - 0.5f + sway;
        const int ix = static_cast<int>(std::floor(sx));
        const float f = sx - static_cast<float>(ix);
        // With the waterline at 300, y = 310.5 reads row 289. Rows read lie above a whole-numbered
        // waterline and rows painted below it, so the water never mirrors itself. Where the water
        // is deeper than the picture above it, the top row repeats.
        const int my = std::max(0, static_cast<int>(2 * waterline - y));
        const Rgba left = canvas.at(std::clamp(ix, 0, canvas.width() - 1), my);
        const Rgba right = canvas.at(std::clamp(ix + 1, 0, canvas.width() - 1), my);
        // Mixed premultiplied, so a transparent neighbour does not darken the edge of the land.
        const float alpha = left.a + (right.a - left.a) * f;
        Rgba mirrored{};
        // Skipped when both neighbours are clear, as the division would be by zero; the tint is
        // still called, with transparent black.
        if (alpha > 0) {
            mirrored = Rgba{(left.r * left.a + (right.r * right.a - left.r * left.a) * f) / alpha,
                            (left.g * left.a + (right.g * right.a - left.g * left.a) * f) / alpha,
                            (left.b * left.a + (right.b * right.a - left.b * left.a) * f) / alpha, alpha};
        }
        return tint(mirrored, x, y);
    });
}

}  // namespace assets
