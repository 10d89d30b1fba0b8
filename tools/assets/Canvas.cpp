/*
 * Turns shapes, outlines and text into coverage between 0 and 1, and lays paint over a float pixel
 * buffer in proportion to it. Distance functions give their coverage pixel by pixel, while
 * outlines and text first fill a separate field, which can be blurred for a soft copy. Colours
 * arrive with straight alpha and blend() stores them premultiplied; place() bypasses it because
 * its source is premultiplied already. Drawing order matters, since each call composites over what
 * is there. Reading back divides the alpha out again, and save() hands those bytes to the engine's
 * image writer.
 */
#include "tools/assets/Canvas.h"

#include "engine/base/RefPtr.h"
#include "engine/platform/Fonts.h"
#include "engine/platform/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace assets {

namespace {

constexpr float kPi = 3.14159265358979f;
// Glyphs are drawn this large and filtered down, so small cells keep their shapes.
constexpr float kGlyphSize = 256;

float clamp01(float v) {
    return std::min(1.0f, std::max(0.0f, v));
}

// Bounds of the covered pixels of a glyph bitmap. The upper ends are excluded, so x1 - x0 is the
// width: a single inked pixel at (3, 5) gives x 3 to 4 and y 5 to 6. While empty is true the
// numbers mean nothing, and dividing by the height or width would divide by zero.
struct InkBox {
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;  // half-open
    bool empty = true;
};

InkBox inkOf(const eng::TextBitmap& bitmap) {
    InkBox box;
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            // The cast comes before the multiplication so that the index is computed in size_t
            // rather than int.
            if (bitmap.coverage[static_cast<std::size_t>(y) * bitmap.width + x] == 0) continue;
            if (box.empty) {
                box = InkBox{x, x + 1, y, y + 1, false};
            } else {
                box.x0 = std::min(box.x0, x);
                box.x1 = std::max(box.x1, x + 1);
                box.y0 = std::min(box.y0, y);
                box.y1 = std::max(box.y1, y + 1);
            }
        }
    }
    return box;
}

// Reads coverage at a point in continuous coordinates, where pixel i has its centre at i + 0.5;
// the half-pixel shift makes those centres whole numbers. Neighbours outside the bitmap count as
// 0, so the glyph fades out at the border.
float sampleBilinear(const eng::TextBitmap& bitmap, float x, float y) {
    x -= 0.5f;
    y -= 0.5f;
    // Floor, not a plain cast, which rounds towards zero: x = 0.25 becomes -0.25 after the shift,
    // giving ix = -1 and fx = 0.75, so pixel 0 weighs three quarters.
    const int ix = static_cast<int>(std::floor(x));
    const int iy = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(ix);
    const float fy = y - static_cast<float>(iy);
    auto at = [&](int px, int py) -> float {
        if (px < 0 || py < 0 || px >= bitmap.width || py >= bitmap.height) return 0;
        return static_cast<float>(bitmap.coverage[static_cast<std::size_t>(py) * bitmap.width + px]) / 255.0f;
    };
    return (at(ix, iy) * (1 - fx) + at(ix + 1, iy) * fx) * (1 - fy) +
           (at(ix, iy + 1) * (1 - fx) + at(ix + 1, iy + 1) * fx) * fy;
}

}  // namespace

Rgba rgb(int r, int g, int b, float a) {
    return Rgba{static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                static_cast<float>(b) / 255.0f, a};
}

Rgba mix(const Rgba& x, const Rgba& y, float t) {
    return Rgba{x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Sdf circle(float cx, float cy, float radius) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
}

Sdf ring(float cx, float cy, float radius, float halfWidth) {
    return [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - radius) - halfWidth; };
}

// The corner centres form an inner box, and q is the position relative to its edge. With half
// sizes 16 × 12 and radius 4, a point 16 to the right of the centre has qx = 4 and qy = -8, so the
// result is 4 + 0 - 4 = 0, exactly on the edge. The min term supplies the negative distance inside
// the inner box.
Sdf roundedBox(float cx, float cy, float halfWidth, float halfHeight, float radius) {
    return [=](float x, float y) {
        const float qx = std::fabs(x - cx) - halfWidth + radius;
        const float qy = std::fabs(y - cy) - halfHeight + radius;
        const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

Sdf segment(float x0, float y0, float x1, float y1, float halfWidth) {
    return [=](float x, float y) {
        const float dx = x1 - x0, dy = y1 - y0;
        const float length2 = dx * dx + dy * dy;
        // The nearest point is held between the two ends, which gives the stroke round caps. A
        // segment of no length becomes a circle of radius halfWidth instead of dividing by zero.
        const float t = length2 > 0 ? clamp01(((x - x0) * dx + (y - y0) * dy) / length2) : 0;
        return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) - halfWidth;
    };
}

// Combines the ring's band, counted within the sweep, with a round cap at each end. The caps are
// built once here and copied into the returned function, so it stays valid after this call.
Sdf arc(float cx, float cy, float radius, float halfWidth, float fromDegrees, float toDegrees) {
    const float from = fromDegrees * kPi / 180, to = toDegrees * kPi / 180;
    const Sdf capA = circle(cx + radius * std::cos(from), cy + radius * std::sin(from), halfWidth);
    const Sdf capB = circle(cx + radius * std::cos(to), cy + radius * std::sin(to), halfWidth);
    return [=](float x, float y) {
        // atan2 gives -180° to 180°, so the angle is raised by whole turns until it reaches the
        // start. For an arc from 50° to 330°, a point at -90° becomes 270° and lies inside, while
        // one at 0° becomes 360° and falls in the gap. Angles are never lowered, so the start
        // should not be below -180°.
        float angle = std::atan2(y - cy, x - cx);
        while (angle < from) angle += 2 * kPi;
        const bool inside = angle <= to;
        const float band = std::fabs(std::hypot(x - cx, y - cy) - radius) - halfWidth;
        const float caps = std::min(capA(x, y), capB(x, y));
        return inside ? std::min(band, caps) : caps;
    };
}

// Each edge gives a signed distance to its infinite line, and the largest of the three decides.
// Past a corner this is less than the true distance, so corners stay pointed rather than rounded.
Sdf triangle(float x0, float y0, float x1, float y1, float x2, float y2) {
    return [=](float x, float y) {
        auto edge = [&](float ax, float ay, float bx, float by) {
            const float ex = bx - ax, ey = by - ay;
            const float length = std::hypot(ex, ey);
            return length > 0 ? ((x - ax) * ey - (y - ay) * ex) / length : 0.0f;
        };
        // Orientation-independent: the largest signed edge distance, negative inside.
        const float orient = (x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0) > 0 ? 1.0f : -1.0f;
        return std::max(
            {orient * edge(x0, y0, x1, y1), orient * edge(x1, y1, x2, y2), orient * edge(x2, y2, x0, y0)});
    };
}

// The nearer shape wins. Overlapping parts therefore get one coverage value, where two separate
// fills of a translucent colour would show the overlap as denser.
Sdf unite(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

// Negating b swaps its inside and outside, so the maximum keeps the points that are in a and not
// in b.
Sdf subtract(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

Paint solid(const Rgba& colour) {
    return [colour](float, float) { return colour; };
}

// The extra pixel keeps the soft edge, whose coverage reaches half a pixel beyond the outline.
Area around(float cx, float cy, float rx, float ry) {
    return Area{cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1};
}

// All zeros is transparent black, the state that at() reports for untouched pixels.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 4, 0.0f) {}

// Composites a straight-alpha colour over the premultiplied pixel. White at alpha 0.5 on an empty
// pixel stores 0.5 in all four channels; the same again gives 0.5 + 0.5 × 0.5 = 0.75. Positions
// off the canvas are dropped here, which shadow() relies on because its box may reach outside.
void Canvas::blend(int x, int y, const Rgba& colour, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const float a = clamp01(colour.a * coverage);
    if (a <= 0) return;
    float* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = colour.r * a + p[0] * (1 - a);
    p[1] = colour.g * a + p[1] * (1 - a);
    p[2] = colour.b * a + p[2] * (1 - a);
    p[3] = a + p[3] * (1 - a);
}

void Canvas::fill(const Sdf& shape, const Paint& paint) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // Distance at the pixel centre becomes a one-pixel ramp: half a pixel inside gives 1,
            // on the edge 0.5, half a pixel outside 0.
            const float coverage = clamp01(0.5f - shape(px, py));
            if (coverage > 0) blend(x, y, paint(px, py), coverage);
        }
    }
}

void Canvas::fill(const Sdf& shape, const Paint& paint, const Area& area) {
    // The box is rounded outwards to whole pixels and cut to the canvas; one that lies wholly
    // outside leaves the loops empty. It must hold the shape's soft edge as well, or the edge is
    // cut off straight.
    const int x0 = std::max(0, static_cast<int>(std::floor(area.x0)));
    const int y0 = std::max(0, static_cast<int>(std::floor(area.y0)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(area.x1)));
    const int y1 = std::min(height_, static_cast<int>(std::ceil(area.y1)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float coverage = clamp01(0.5f - shape(px, py));
            if (coverage > 0) blend(x, y, paint(px, py), coverage);
        }
    }
}

// Scan-converts the outline with the non-zero winding rule: contours turning the same way merge
// where they overlap, and an inner one turning the other way cuts a hole. The box may lie partly
// off the canvas, and the result is indexed from its own top-left, w values to a row.
void Canvas::pathCoverage(const Path& path, int x0, int y0, int w, int h,
                          std::vector<float>& coverage) const {
    constexpr int kSubRows = 16;
    constexpr float kWeight = 1.0f / kSubRows;
    struct Edge {
        float x0, y0, x1, y1;
        int winding;
    };
    std::vector<Edge> edges;
    for (const auto& contour : path.contours()) {
        for (std::size_t i = 0; i < contour.size(); ++i) {
            const Point& a = contour[i];
            // The modulo joins the last point to the first, so contours are closed whether or not
            // they repeat their start.
            const Point& b = contour[(i + 1) % contour.size()];
            // Horizontal edges cross no sub-row, and keeping them would divide by zero where the
            // crossings are computed. The others are stored top to bottom, with the sign keeping
            // their original direction.
            if (a.y == b.y) continue;
            edges.push_back(a.y < b.y ? Edge{a.x, a.y, b.x, b.y, 1} : Edge{b.x, b.y, a.x, a.y, -1});
        }
    }
    coverage.assign(static_cast<std::size_t>(w) * h, 0.0f);
    // A difference array: a weight added at one index and removed at another covers every pixel
    // between them once summed. The extra entry takes spans that end at the right side of the box,
    // where the index equals w.
    std::vector<float> runs(static_cast<std::size_t>(w) + 1);
    std::vector<std::pair<float, int>> crossings;
    for (int row = 0; row < h; ++row) {
        float* line = &coverage[static_cast<std::size_t>(row) * w];
        std::fill(runs.begin(), runs.end(), 0.0f);
        for (int sub = 0; sub < kSubRows; ++sub) {
            const float y = static_cast<float>(y0 + row) + (static_cast<float>(sub) + 0.5f) * kWeight;
            crossings.clear();
            for (const Edge& e : edges) {
                // The lower end is excluded, so a vertex shared by two edges that continue
                // downwards is counted once, not twice.
                if (y < e.y0 || y >= e.y1) continue;
                crossings.emplace_back(e.x0 + (y - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0), e.winding);
            }
            std::sort(crossings.begin(), crossings.end());
            int winding = 0;
            // The winding after crossing i holds up to crossing i + 1. Crossings left of the box
            // are counted too, so a shape that starts outside it is still known to be open at its
            // left side.
            for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
                winding += crossings[i].second;
                if (winding == 0) continue;
                // The covered span, in the box's own pixels.
                const float a =
                    std::clamp(crossings[i].first - static_cast<float>(x0), 0.0f, static_cast<float>(w));
                const float b =
                    std::clamp(crossings[i + 1].first - static_cast<float>(x0), 0.0f, static_cast<float>(w));
                if (b <= a) continue;
                const int ia = static_cast<int>(a), ib = static_cast<int>(b);
                if (ia == ib) {
                    line[ia] += (b - a) * kWeight;
                    continue;
                }
                // A span from 1.25 to 3.5 gives pixel 1 a share of 0.75 and pixel 3 a share of
                // 0.5, while the runs cover pixel 2 in full; each share is then scaled by the
                // sub-row's weight.
                line[ia] += (static_cast<float>(ia + 1) - a) * kWeight;
                runs[static_cast<std::size_t>(ia) + 1] += kWeight;
                runs[static_cast<std::size_t>(ib)] -= kWeight;
                if (ib < w) line[ib] += (b - static_cast<float>(ib)) * kWeight;
            }
        }
        float run = 0;
        for (int x = 0; x < w; ++x) {
            run += runs[static_cast<std::size_t>(x)];
            // The clamp removes the small rounding error left by adding and subtracting the
            // weights.
            line[x] = clamp01(line[x] + run);
        }
    }
}

void Canvas::fill(const Path& path, const Paint& paint) {
    if (path.empty()) return;
    float bx0, by0, bx1, by1;
    path.bounds(bx0, by0, bx1, by1);
    // Unlike shadow(), the box can be cut to the canvas, as nothing outside it influences the
    // pixels within.
    const int x0 = std::max(0, static_cast<int>(std::floor(bx0)));
    const int y0 = std::max(0, static_cast<int>(std::floor(by0)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(bx1)) + 1);
    const int y1 = std::min(height_, static_cast<int>(std::ceil(by1)) + 1);
    if (x1 <= x0 || y1 <= y0) return;
    std::vector<float> coverage;
    pathCoverage(path, x0, y0, x1 - x0, y1 - y0, coverage);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float c = coverage[static_cast<std::size_t>(y - y0) * (x1 - x0) + (x - x0)];
            if (c > 0) blend(x, y, paint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), c);
        }
    }
}

void Canvas::shadow(const Path& path, float radius, const Rgba& colour, float dx, float dy) {
    if (path.empty()) return;
    float bx0, by0, bx1, by1;
    path.bounds(bx0, by0, bx1, by1);
    // The blur spreads about 1.7 times its radius; the box keeps all of it.
    const float margin = 2 * radius + 2;
    // The box is not cut to the canvas: parts of the outline beyond the border must still blur
    // into view. For radius 17 the blur reaches 3 × 10 = 30 pixels and the margin is 36.
    const int x0 = static_cast<int>(std::floor(bx0 - margin)),
              y0 = static_cast<int>(std::floor(by0 - margin));
    const int w = static_cast<int>(std::ceil(bx1 + margin)) - x0,
              h = static_cast<int>(std::ceil(by1 + margin)) - y0;
    std::vector<float> coverage;
    pathCoverage(path, x0, y0, w, h, coverage);
    blur(coverage, w, h, radius);
    // The offset is rounded to whole pixels, so the coverage moves without being resampled.
    const int ox = static_cast<int>(std::lround(dx)), oy = static_cast<int>(std::lround(dy));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            blend(x0 + x + ox, y0 + y + oy, colour, coverage[static_cast<std::size_t>(y) * w + x]);
}

void Canvas::place(const Canvas& picture, int x, int y) {
    for (int py = 0; py < picture.height_; ++py) {
        for (int px = 0; px < picture.width_; ++px) {
            const int tx = x + px, ty = y + py;
            if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
            const float* s = &picture.pixels_[(static_cast<std::size_t>(py) * picture.width_ + px) * 4];
            float* d = &pixels_[(static_cast<std::size_t>(ty) * width_ + tx) * 4];
            // Both sides are premultiplied, so one formula serves colour and alpha alike. Passing
            // these values through blend() would multiply the colour by its alpha a second time.
            for (int c = 0; c < 4; ++c) d[c] = s[c] + d[c] * (1 - s[3]);
        }
    }
}

Rgba Canvas::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const float* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    // Stops the division by a zero alpha; such a pixel carries no colour to recover.
    if (p[3] <= 0) return {};
    return Rgba{p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

void Canvas::paint(const Area& area, const Paint& paint) {
    // A constant distance of -1 gives full coverage, so the area has hard edges rounded outwards:
    // x from 2.3 to 4.1 paints pixels 2, 3 and 4 completely.
    fill([](float, float) { return -1.0f; }, paint, area);
}

void Canvas::paintAll(const Paint& paint) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            blend(x, y, paint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), 1);
}

void blur(std::vector<float>& field, int width, int height, float radius) {
    // Half the box width, at least 1, so even a tiny radius softens a little. Radius 17 gives r =
    // 10, a window of 21 values.
    const int r = std::max(1, static_cast<int>(std::lround(radius / 1.7f)));
    std::vector<float> line;
    for (int pass = 0; pass < 3; ++pass) {
        for (int axis = 0; axis < 2; ++axis) {
            const int count = axis == 0 ? width : height;
            const int lines = axis == 0 ? height : width;
            line.resize(static_cast<std::size_t>(count));
            for (int l = 0; l < lines; ++l) {
                auto index = [&](int i) {
                    return axis == 0 ? static_cast<std::size_t>(l) * width + i
                                     : static_cast<std::size_t>(i) * width + l;
                };
                // The line is copied first because the results overwrite the field while later
                // sums still need the old neighbours.
                for (int i = 0; i < count; ++i) line[static_cast<std::size_t>(i)] = field[index(i)];
                for (int i = 0; i < count; ++i) {
                    float sum = 0;
                    for (int k = -r; k <= r; ++k) {
                        const int j = i + k;
                        // Values beyond the ends count as zero but the divisor stays the same, so
                        // the field darkens towards its border. Callers that want to avoid this
                        // leave a margin around the shape.
                        if (j >= 0 && j < count) sum += line[static_cast<std::size_t>(j)];
                    }
                    field[index(i)] = sum / static_cast<float>(2 * r + 1);
                }
            }
        }
    }
}

// The field is exactly the size of the canvas, so parts of the shape outside it add nothing to the
// glow, unlike in shadow().
void Canvas::glow(const Sdf& shape, float radius, const Rgba& colour) {
    std::vector<float> field(static_cast<std::size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            field[static_cast<std::size_t>(y) * width_ + x] =
                clamp01(0.5f - shape(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
    blur(field, width_, height_, radius);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) blend(x, y, colour, field[static_cast<std::size_t>(y) * width_ + x]);
}

// Renders the reference and the text at the same large size, takes the vertical scale from the
// first and the width from the second, then averages samples down into the box. Returns false when
// either cannot be rendered; text without ink, such as a space, succeeds with zero coverage. Row
// numbers of one bitmap are used in the other, so both must place the baseline on the same row.
bool Canvas::textCoverage(const std::string& text, float x, float y, float w, float h, const TextStyle& style,
                          std::vector<float>& coverage) {
    eng::Fonts& fonts = eng::Fonts::getInstance();
    eng::TextDefinition definition;
    definition.fontName = style.font;
    definition.fontSize = kGlyphSize;
    eng::TextBitmap reference, glyphs;
    definition.text = style.reference;
    if (!fonts.renderText(definition, reference)) return false;
    definition.text = text;
    if (!fonts.renderText(definition, glyphs)) return false;
    const InkBox band = inkOf(reference);
    const InkBox ink = inkOf(glyphs);
    coverage.assign(static_cast<std::size_t>(width_) * height_, 0.0f);
    if (band.empty || ink.empty) return true;

    const float bandHeight = h * style.bandFraction;
    // Canvas pixels per glyph pixel. A box 100 high with a fraction of 0.75 and a reference band
    // of 150 rows gives 75 / 150 = 0.5.
    const float k = bandHeight / static_cast<float>(band.y1 - band.y0);
    float kx = k * style.squeeze;
    // Text that is too wide is narrowed horizontally only, so its height and baseline still match
    // its neighbours.
    if (static_cast<float>(ink.x1 - ink.x0) * kx > w) kx = w / static_cast<float>(ink.x1 - ink.x0);
    const float inkWidth = static_cast<float>(ink.x1 - ink.x0) * kx;
    const float left = x + (w - inkWidth) / 2;
    const float top = y + (h - bandHeight) / 2;
    // About two samples per glyph pixel: at a scale of 0.125 one canvas pixel spans 8 glyph pixels
    // and takes 16 samples along that axis. Fewer would skip thin strokes.
    const int samplesX = std::max(2, static_cast<int>(std::ceil(2 / kx)));
    const int samplesY = std::max(2, static_cast<int>(std::ceil(2 / k)));
    for (int py = std::max(0, static_cast<int>(y));
         py < std::min(height_, static_cast<int>(std::ceil(y + h))); ++py) {
        for (int px = std::max(0, static_cast<int>(x));
             px < std::min(width_, static_cast<int>(std::ceil(x + w))); ++px) {
            float sum = 0;
            for (int sy = 0; sy < samplesY; ++sy) {
                for (int sx = 0; sx < samplesX; ++sx) {
                    const float dx = static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / samplesX;
                    const float dy = static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / samplesY;
                    sum += sampleBilinear(glyphs, static_cast<float>(ink.x0) + (dx - left) / kx,
                                          static_cast<float>(band.y0) + (dy - top) / k);
                }
            }
            coverage[static_cast<std::size_t>(py) * width_ + px] =
                sum / static_cast<float>(samplesX * samplesY);
        }
    }
    return true;
}

bool Canvas::text(const std::string& text, float x, float y, float w, float h, const TextStyle& style,
                  const Rgba& colour, float shadowRadius, const Rgba& shadow) {
    // The parameter hides the method's name, hence this->. The solid paint selects the other
    // overload.
    return this->text(text, x, y, w, h, style, solid(colour), shadowRadius, shadow);
}

bool Canvas::text(const std::string& text, float x, float y, float w, float h, const TextStyle& style,
                  const Paint& ink, float shadowRadius, const Rgba& shadow) {
    std::vector<float> coverage;
    if (!textCoverage(text, x, y, w, h, style, coverage)) {
        std::fprintf(stderr, "assets: cannot draw the text '%s' with '%s'\n", text.c_str(),
                     style.font.c_str());
        return false;
    }
    // The shadow goes down before the ink so that the letters stay on top. Radius 4 moves it 2
    // pixels down and 1 to the right.
    if (shadowRadius > 0) {
        std::vector<float> soft = coverage;
        blur(soft, width_, height_, shadowRadius);
        const int offset = std::max(1, static_cast<int>(shadowRadius / 2));
        for (int py = 0; py < height_; ++py)
            for (int px = 0; px < width_; ++px) {
                const int sx = px - offset / 2, sy = py - offset;
                // The offsets are not negative, so the source position can pass only the left or
                // top border.
                if (sx >= 0 && sy >= 0)
                    blend(px, py, shadow, soft[static_cast<std::size_t>(sy) * width_ + sx]);
            }
    }
    for (int py = 0; py < height_; ++py) {
        for (int px = 0; px < width_; ++px) {
            const float c = coverage[static_cast<std::size_t>(py) * width_ + px];
            if (c > 0) blend(px, py, ink(static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f), c);
        }
    }
    return true;
}

// Each byte gets a cell, so the characters must be single-byte ones. With cells 81 wide and a
// margin of 1, cell 2 starts at 163 and offers 79 pixels.
bool Canvas::textCells(const std::string& characters, int cellWidth, float margin, const TextStyle& style,
                       const Paint& ink, float shadowRadius, const Rgba& shadow) {
    bool drawn = true;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const float x = static_cast<float>(i) * static_cast<float>(cellWidth) + margin;
        // The call stands before && so that an earlier failure does not stop later cells from
        // being drawn.
        drawn = text(std::string(1, characters[i]), x, 0, static_cast<float>(cellWidth) - 2 * margin,
                     static_cast<float>(height_), style, ink, shadowRadius, shadow) &&
                drawn;
    }
    return drawn;
}

std::vector<uint8_t> Canvas::rgba() const {
    std::vector<uint8_t> rgba(pixels_.size());
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        const float a = pixels_[i + 3];
        for (int c = 0; c < 3; ++c) {
            // Undoes the premultiplication; fully transparent pixels become black. White at half
            // alpha, stored as 0.5 throughout, comes out as 255, 255, 255, 128.
            const float straight = a > 0 ? pixels_[i + static_cast<std::size_t>(c)] / a : 0;
            rgba[i + static_cast<std::size_t>(c)] =
                static_cast<uint8_t>(std::lround(clamp01(straight) * 255));
        }
        rgba[i + 3] = static_cast<uint8_t>(std::lround(clamp01(a) * 255));
    }
    return rgba;
}

bool Canvas::save(const std::string& path, bool opaque) const {
    const std::vector<uint8_t> pixels = rgba();
    eng::RefPtr<eng::Image> image = eng::Image::create();
    // The file is attempted only once the image has accepted the pixels; failure at either step is
    // reported the same way.
    if (!image->initWithRawData(pixels.data(), pixels.size(), width_, height_, false) ||
        !image->saveToFile(path, opaque)) {
        std::fprintf(stderr, "assets: cannot write '%s'\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace assets
