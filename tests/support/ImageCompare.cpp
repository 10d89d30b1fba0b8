/*
 * Turns a raw RGBA frame into a test verdict by measuring it against a stored PNG.
 * matchesReference checks the frame's byte count, then that the reference exists, can be read and
 * has the same size; past those gates both buffers hold the same number of bytes, so one loop can
 * walk them together. The PNG helpers use libpng's simplified API with tightly packed rows, while
 * pixelAt and near let a test probe single colours. Nothing is kept between calls.
 */
#include "tests/support/ImageCompare.h"

#include "tests/support/Fixtures.h"

#include <png.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace testsupport {

namespace {

// Drops the directory and the last extension: "/tmp/a/clock.v2.png" gives "clock.v2", so the
// pictures land in the output folder, not beside the reference.
std::string stem(const std::string& name) {
    const std::string base = std::filesystem::path(name).filename().string();
    const std::size_t dot = base.rfind('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

}  // namespace

bool writeRgbaPng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
    // The cast makes the product a size_t, so it does not overflow int; a buffer longer than
    // needed is accepted and its tail ignored.
    if (width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * height * 4) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

bool readRgbaPng(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Must follow the begin call, which fills in the file's own format; PNG_IMAGE_SIZE below
    // depends on the format asked for here.
    image.format = PNG_FORMAT_RGBA;
    rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    // Set on success only: after a failure the caller's width and height are unchanged, though
    // rgba may already be resized.
    width = int(image.width);
    height = int(image.height);
    return true;
}

Rgba pixelAt(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    const std::size_t at = (std::size_t(y) * width + x) * 4;
    // x needs its own upper check because x == width would land on the first pixel of the next
    // row; a y past the last row shows up in the byte index instead.
    if (x < 0 || y < 0 || x >= width || at + 3 >= rgba.size()) return {-1, -1, -1, -1};
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

bool near(const Rgba& a, const Rgba& b, int tolerance) {
    for (int c = 0; c < 4; ++c)
        if (std::abs(a[c] - b[c]) > tolerance) return false;
    return true;
}

testing::AssertionResult matchesReference(const std::vector<uint8_t>& rgba, int width, int height,
                                          const std::string& referenceName, int tolerance,
                                          double maxFractionBeyond) {
    const std::string referenceFile =
        referenceName.starts_with('/') ? referenceName : referencePath(referenceName);
    const std::string actualFile = outputPath(stem(referenceName) + "-actual.png");
    if (rgba.size() != std::size_t(width) * height * 4)
        return testing::AssertionFailure()
               << "the frame has " << rgba.size() << " bytes, not " << width << "x" << height << " RGBA";
    std::vector<uint8_t> reference;
    int refWidth = 0, refHeight = 0;
    if (!std::filesystem::exists(referenceFile)) {
        writeRgbaPng(actualFile, rgba, width, height);
        return testing::AssertionFailure()
               << "no reference picture " << referenceFile << "; the frame was written to " << actualFile
               << " - look at it and, if it is right, copy it to " << referenceFile;
    }
    if (!readRgbaPng(referenceFile, reference, refWidth, refHeight))
        return testing::AssertionFailure() << "cannot read the reference picture " << referenceFile;
    if (refWidth != width || refHeight != height) {
        writeRgbaPng(actualFile, rgba, width, height);
        return testing::AssertionFailure()
               << "the reference is " << refWidth << "x" << refHeight << ", the frame " << width << "x"
               << height << " (written to " << actualFile << ")";
    }

    std::size_t beyond = 0;
    int worst = 0;
    std::vector<uint8_t> diff(rgba.size());
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        // A pixel is judged by its worst channel, alpha included: with tolerance 8, channel
        // differences of 3, 9, 0 and 0 give delta 9 and put it beyond.
        int delta = 0;
        for (int c = 0; c < 4; ++c)
            delta = std::max(delta, std::abs(int(rgba[i + c]) - int(reference[i + c])));
        worst = std::max(worst, delta);
        const bool off = delta > tolerance;
        beyond += off;
        // Differences in red over a faint grey copy of the frame.
        const uint8_t grey = uint8_t((rgba[i] + rgba[i + 1] + rgba[i + 2]) / 12);
        // The grey is a quarter of the mean, at most 63, so the full red stands out.
        diff[i] = off ? 255 : grey;
        diff[i + 1] = off ? 0 : grey;
        diff[i + 2] = off ? 0 : grey;
        diff[i + 3] = 255;
    }
    const double fraction = double(beyond) / (double(width) * height);
    // The limit itself passes: at 100x100 and 0.005, 50 pixels beyond succeed and 51 fail.
    if (fraction <= maxFractionBeyond) return testing::AssertionSuccess();
    const std::string diffFile = outputPath(stem(referenceName) + "-diff.png");
    writeRgbaPng(actualFile, rgba, width, height);
    writeRgbaPng(diffFile, diff, width, height);
    std::ostringstream percent;
    percent.precision(3);
    percent << fraction * 100;
    return testing::AssertionFailure()
           << percent.str() << " % of the pixels differ from " << referenceFile << " by more than "
           << tolerance << " (worst " << worst << "); actual " << actualFile << ", diff " << diffFile;
}

}  // namespace testsupport
