#pragma once
// How frames are compressed as PNG: the tool's frames, contact sheets and shots, and the live
// preview's PNG frames. A frame is written once and looked at, or compared, soon after: zlib's
// fastest level writes a full frame about five times faster than its default, for a file about
// a quarter larger, lossless all the same. --png-level asks for another level; the highest also
// lets libpng try every row filter, for the smallest files.
namespace eng {

constexpr int kFramePngLevel = 1;
constexpr int kMinPngLevel = 0;
constexpr int kMaxPngLevel = 9;

// libpng's row filter flags (PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_ALL_FILTERS of png.h, which
// Image.cpp checks these against), so that this header needs no libpng.
constexpr int kPngFilterNone = 0x08;
constexpr int kPngFilterSub = 0x10;
constexpr int kPngAllFilters = 0xF8;

// The row filters at a zlib level: none for stored rows, else the cheap one that takes each byte
// less its left neighbour (as good as any on drawn frames at the fast levels), and all of them,
// chosen row by row, at the highest.
constexpr int pngFiltersForLevel(int level) {
    return level <= kMinPngLevel ? kPngFilterNone : level >= kMaxPngLevel ? kPngAllFilters : kPngFilterSub;
}

}  // namespace eng
