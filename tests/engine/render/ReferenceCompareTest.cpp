// The comparison every render test relies on: its tolerances and what it leaves behind.
#include "tests/support/Fixtures.h"
#include "tests/support/ImageCompare.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// A frozen copy of a reference picture, so this test's output never mixes with a render test's.
const std::string kSample = testsupport::fixturePath("images/compare_sample.png");

class ReferenceCompareTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(testsupport::readRgbaPng(kSample, reference_, width_, height_)); }
    // Moves channel 0 of the first count pixels by delta, towards the middle of its range.
    std::vector<uint8_t> changed(int count, int delta) const {
        std::vector<uint8_t> out = reference_;
        for (int i = 0; i < count; ++i) {
            uint8_t& v = out[std::size_t(i) * 4];
            v = uint8_t(v > 127 ? v - delta : v + delta);
        }
        return out;
    }
    std::vector<uint8_t> reference_;
    int width_ = 0, height_ = 0;
};

TEST_F(ReferenceCompareTest, ToleranceAndShareOfPixelsBeyondIt) {
    ASSERT_EQ(width_ * height_, 64 * 64);
    // Only this test removes these (tests run in parallel processes).
    fs::remove(testsupport::outputPath("compare_sample-actual.png"));
    fs::remove(testsupport::outputPath("compare_sample-diff.png"));
    // 0.5 % of 4096 pixels is 20.48: 20 pixels far off pass, 21 fail.
    EXPECT_TRUE(testsupport::matchesReference(reference_, width_, height_, kSample));
    EXPECT_TRUE(testsupport::matchesReference(changed(4096, 8), width_, height_, kSample));
    EXPECT_TRUE(testsupport::matchesReference(changed(20, 100), width_, height_, kSample));
    EXPECT_FALSE(fs::exists(testsupport::outputPath("compare_sample-diff.png")));
    EXPECT_FALSE(testsupport::matchesReference(changed(21, 100), width_, height_, kSample));
    EXPECT_FALSE(testsupport::matchesReference(changed(4096, 9), width_, height_, kSample));
    // A mismatch leaves the frame and the diff behind.
    EXPECT_TRUE(fs::exists(testsupport::outputPath("compare_sample-actual.png")));
    EXPECT_TRUE(fs::exists(testsupport::outputPath("compare_sample-diff.png")));
}

TEST_F(ReferenceCompareTest, AMissingReferenceFailsAndLeavesTheFrameToLookAt) {
    const testing::AssertionResult result =
        testsupport::matchesReference(reference_, width_, height_, "no_such_reference.png");
    EXPECT_FALSE(result);
    const std::string written = testsupport::outputPath("no_such_reference-actual.png");
    EXPECT_NE(std::string(result.message()).find(written), std::string::npos);
    std::vector<uint8_t> back;
    int w = 0, h = 0;
    ASSERT_TRUE(testsupport::readRgbaPng(written, back, w, h));
    EXPECT_EQ(back, reference_);
    // A frame of the wrong size never matches.
    EXPECT_FALSE(testsupport::matchesReference(reference_, 32, 128, kSample));
}

TEST_F(ReferenceCompareTest, ProbesCountRowsFromTheTop) {
    // The reference's yellow point is at GL (10, 50): 13 rows from the top of 64.
    EXPECT_EQ(testsupport::pixelAt(reference_, width_, 10, 13), (testsupport::Rgba{255, 255, 0, 255}));
    EXPECT_EQ(testsupport::pixelAt(reference_, width_, 64, 0), (testsupport::Rgba{-1, -1, -1, -1}));
    EXPECT_TRUE(testsupport::near({10, 20, 30, 40}, {18, 12, 30, 40}));
    EXPECT_FALSE(testsupport::near({10, 20, 30, 40}, {19, 20, 30, 40}));
}

}  // namespace
