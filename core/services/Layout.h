#pragma once
// Placement and scale helpers every builder uses. Positions are fractions of the visible area
// measured from its top-left corner; scales are ratios between the visible size and a design
// size. They read the director's current metrics on each call and keep no state.
#include "engine/base/Array.h"
#include "engine/base/Geometry.h"

#include <string>

namespace eng {
class Node;
}

// The visible area's point at (fx, fy) from its top-left, as a node position.
eng::Vec2 qmp(float fx, float fy);
// The same point; a and b are ignored (kept for callers that pass them), with trace lines.
eng::Vec2 qmp(float fx, float fy, float a, float b);
eng::Vec2 qmpCenter();
// Fractions of the GL view's frame size.
eng::Vec2 qmpInWinSize(float fx, float fy);

float scale720And1280R();
float scale1080And1920R();
float scaleMaxR(float designWidth, float designHeight);
float scaleMinR(float designWidth, float designHeight);
float scaleWidth(float designWidth);
float scaleHeight(float designHeight);
// Enlarges to cover (the larger ratio) when that is >= 1, else shrinks to fit (the smaller).
float scalePerfect(float designWidth, float designHeight);

// Pieces of text between any of the delimiter characters; runs of delimiters count as one and
// no piece is empty. An autoreleased array of eng::String.
eng::Array* splitByChar(const std::string& text, const std::string& delimiters);

// Anchors and places a background-like sprite that will be shown at scale s: top-left at
// qmp(x, y) when it is smaller than the visible area both ways, else centred.
void handleSpriteScale(float s, eng::Node* sprite, float x, float y);
