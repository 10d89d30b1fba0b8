#pragma once
// Compares a rendered frame with a reference picture under tests/render/: each channel may
// differ by up to 8, and at most 0.5 % of the pixels may differ by more. On a mismatch the
// actual frame and a diff picture are written to the test output folder; when the reference
// does not exist yet, the actual frame is written there for a person to look at and copy in.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

constexpr int kChannelTolerance = 8;
constexpr double kMaxFractionBeyond = 0.005;

using Rgba = std::array<int, 4>;

// rgba: width × height pixels, rows from the top. referenceName: a file name in tests/render/
// (or an absolute path, for the comparison's own tests).
testing::AssertionResult matchesReference(const std::vector<uint8_t>& rgba, int width, int height,
                                          const std::string& referenceName, int tolerance = kChannelTolerance,
                                          double maxFractionBeyond = kMaxFractionBeyond);

// The pixel at (x, y), y counted from the top row.
Rgba pixelAt(const std::vector<uint8_t>& rgba, int width, int x, int y);
// Whether two colours agree channel by channel within tolerance.
bool near(const Rgba& a, const Rgba& b, int tolerance = kChannelTolerance);

// Plain PNG reading and writing of RGBA rows from the top, without any alpha processing.
bool writeRgbaPng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);
bool readRgbaPng(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height);

}  // namespace testsupport
