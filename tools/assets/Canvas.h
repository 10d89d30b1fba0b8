#pragma once
// A small floating-point RGBA canvas for drawing the packaged pictures: shapes are given as
// signed distance functions (negative inside, in pixels), so every edge is anti-aliased over
// one pixel; paints are functions of the position, so gradients come for free. Text is drawn
// from the engine's font rasteriser, fitted into boxes with an area filter. Outlines (Path) fill
// with exact horizontal coverage on sixteen sub-rows a pixel. Large pictures limit each shape's
// work to the area it can touch.
#include "tools/assets/Path.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assets {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;  // straight alpha, 0–1
};

Rgba rgb(int r, int g, int b, float a = 1);
Rgba mix(const Rgba& x, const Rgba& y, float t);

// Distance functions of the usual shapes.
using Sdf = std::function<float(float x, float y)>;
using Paint = std::function<Rgba(float x, float y)>;

Sdf circle(float cx, float cy, float radius);
Sdf ring(float cx, float cy, float radius, float halfWidth);
Sdf roundedBox(float cx, float cy, float halfWidth, float halfHeight, float radius);
Sdf segment(float x0, float y0, float x1, float y1, float halfWidth);
// The ring between the angles (degrees, clockwise from 3 o'clock with y down).
Sdf arc(float cx, float cy, float radius, float halfWidth, float fromDegrees, float toDegrees);
Sdf triangle(float x0, float y0, float x1, float y1, float x2, float y2);
Sdf unite(Sdf a, Sdf b);
Sdf subtract(Sdf a, Sdf b);

Paint solid(const Rgba& colour);

// A box of the canvas (x, y from the top-left; x1, y1 excluded) that a shape cannot leave.
struct Area {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
// The box of a shape centred at (cx, cy) reaching rx, ry from it, with a pixel to spare.
Area around(float cx, float cy, float rx, float ry);

class Canvas {
  public:
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    void fill(const Sdf& shape, const Paint& paint);
    void fill(const Sdf& shape, const Rgba& colour) { fill(shape, solid(colour)); }
    // Only the pixels of the area are looked at.
    void fill(const Sdf& shape, const Paint& paint, const Area& area);
    void fill(const Path& path, const Paint& paint);
    void fill(const Path& path, const Rgba& colour) { fill(path, solid(colour)); }
    // Every pixel painted (gradient backgrounds); the paint's alpha blends over what is there.
    void paintAll(const Paint& paint);
    void paint(const Area& area, const Paint& paint);
    // A soft copy of the outline, blurred by radius pixels and moved by (dx, dy): shadows
    // (dark, moved) and glows (light, in place).
    void shadow(const Path& path, float radius, const Rgba& colour, float dx = 0, float dy = 0);
    // Another canvas drawn over this one with its top-left at (x, y): the cells of a grid.
    void place(const Canvas& picture, int x, int y);
    // What is drawn at a pixel, straight alpha (transparent black outside the canvas).
    Rgba at(int x, int y) const;
    // A soft copy of the shape: its coverage blurred by radius pixels, drawn in colour.
    void glow(const Sdf& shape, float radius, const Rgba& colour);

    // Text fitted into the box (x, y from the top-left, w × h): the ink of the reference
    // characters sets the vertical band (so digits share a baseline and height), each text
    // keeps its own width, scaled by squeeze horizontally, and is centred in the box.
    struct TextStyle {
        std::string font = "Liberation Sans";
        std::string reference = "0123456789";
        float bandFraction = 0.75f;  // share of the box height the reference ink fills
        float squeeze = 1.0f;
    };
    bool text(const std::string& text, float x, float y, float w, float h, const TextStyle& style,
              const Rgba& colour, float shadowRadius = 0, const Rgba& shadow = {});
    // The same with the ink painted (a gradient across the letters).
    bool text(const std::string& text, float x, float y, float w, float h, const TextStyle& style,
              const Paint& ink, float shadowRadius = 0, const Rgba& shadow = {});
    // One character in each cell of a row, cells cellWidth wide and the canvas high (the digit
    // atlases of clocks); a margin on each side keeps neighbours from bleeding when filtered.
    bool textCells(const std::string& characters, int cellWidth, float margin, const TextStyle& style,
                   const Paint& ink, float shadowRadius = 0, const Rgba& shadow = {});

    // Writes a PNG through the engine's image writer; an opaque picture without its alpha.
    bool save(const std::string& path, bool opaque = false) const;
    // The picture as straight-alpha RGBA bytes, rows from the top (what save writes).
    std::vector<uint8_t> rgba() const;

  private:
    void blend(int x, int y, const Rgba& colour, float coverage);
    // Coverage of the outline over the pixels of the box x0, y0 (w × h).
    void pathCoverage(const Path& path, int x0, int y0, int w, int h, std::vector<float>& coverage) const;
    // Coverage of the text in the box, width × height floats.
    bool textCoverage(const std::string& text, float x, float y, float w, float h, const TextStyle& style,
                      std::vector<float>& coverage);

    int width_, height_;
    std::vector<float> pixels_;  // premultiplied RGBA
};

// Separable box blur, three passes (close to a Gaussian), of a width × height field.
void blur(std::vector<float>& field, int width, int height, float radius);

}  // namespace assets
