// themecore render --gif FILE, --apng FILE, --contact-sheet FILE: previews a person can open,
// made from the rendered frames as they come. Each file appears only once it is complete.
// --dither, --every N and --no-frames say how they are made and whether the frame files are
// written too.
#include "engine/platform/Fonts.h"
#include "engine/platform/Image.h"
#include "tools/themecore/ApngEncoder.h"
#include "tools/themecore/CommandLine.h"
#include "tools/themecore/GifEncoder.h"

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace themecore {

namespace {

// GIF counts frame delays in whole hundredths of a second, so the frame rate is converted to that
// unit.
constexpr int kCentisecondsPerSecond = 100;
// GIF viewers treat shorter delays as "as slow as 1/10 s"; 2/100 s is the fastest they keep.
constexpr int kShortestGifDelay = 2;
constexpr int kSheetMaxSide = 2048;
// Pixels between neighbouring cells and also along the outer edges, hence the "+ 1" in the sheet's
// width and height.
constexpr int kSheetGap = 4;
// Used for red, green and blue alike, so the gaps and label strips come out dark grey.
constexpr uint8_t kSheetBackground = 40;
// Each cell's label, its frame number and time, in a strip below the cell.
constexpr int kLabelHeight = 16;
constexpr int kLabelInset = 2;
constexpr float kLabelFontSize = 12;
constexpr const char* kLabelFont = "Liberation Sans";

// Only the value is folded to lower case, so extension must be passed in lower case: "Out.GIF"
// matches ".gif". A value no longer than the extension is refused, which demands at least one
// character before it and keeps the substr offset in range.
bool knownExtension(const std::string& value, const char* extension) {
    const std::size_t n = std::char_traits<char>::length(extension);
    if (value.size() <= n) return false;
    std::string tail = value.substr(value.size() - n);
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == extension;
}

// Refused before any frame is drawn: a wrong name, or a directory that cannot take the file.
bool checkName(const std::string& value, const char* extension, std::string& why) {
    if (!knownExtension(value, extension)) {
        why = std::string("the file name must end in ") + extension + ": '" + value + "'";
        return false;
    }
    // The directory may be made by the job itself (out/preview.gif beside the frames in out/):
    // what must exist is a writable ancestor.
    std::error_code error;
    // Made absolute first, so that a bare "preview.gif" has a parent to test. For out/new/a.gif
    // with only out/ present, the loop climbs from out/new to out, and the checks below judge out.
    std::filesystem::path directory = std::filesystem::path(absolutePath(value)).parent_path();
    while (!directory.empty() && !std::filesystem::exists(directory, error) &&
           directory != directory.root_path()) {
        directory = directory.parent_path();
    }
    // The climb stops at whatever exists, which may be a plain file: notes.txt/a.gif ends here
    // with notes.txt.
    if (!std::filesystem::is_directory(directory, error)) {
        why = "not a directory: " + directory.string();
        return false;
    }
    if (access(directory.c_str(), W_OK) != 0) {
        why = "cannot write into " + directory.string();
        return false;
    }
    return true;
}

// Judged by whether the directory is there afterwards, not by the error from create_directories.
// The hooks call this while rendering, not while options are parsed, so checking a file name
// creates no folders.
bool makeParent(const std::string& path, std::string& why) {
    std::error_code error;
    const std::filesystem::path directory = std::filesystem::path(absolutePath(path)).parent_path();
    std::filesystem::create_directories(directory, error);
    if (std::filesystem::is_directory(directory, error)) return true;
    why = "cannot create the directory " + directory.string();
    return false;
}

// The two hooks share one encoder, which lives as long as either of them. They read size, rate and
// options from the Job passed at call time, not while --gif is parsed, so options that follow
// --gif on the command line count too. Frame 0 opens the file, so it has to be the first frame
// delivered.
void addGif(Job& job, const std::string& path) {
    auto encoder = std::make_shared<GifEncoder>();
    job.afterFrame.push_back([encoder, path](const Job& job, int frame, const std::vector<uint8_t>& rgba) {
        std::string why;
        if (frame == 0 && (!makeParent(path, why) || !encoder->open(path, job.width, job.height, why))) {
            fail(kExitFailed, "render --gif " + path, why);
            return false;
        }
        encoder->setDither(job.values.count("--dither") > 0);
        // At 30 frames a second 100 / 30 rounds to a delay of 3. At 100 a second the result, 1, is
        // raised to 2, so the GIF then plays at half speed rather than at the viewers' slow
        // fallback.
        const int delay =
            std::max(kShortestGifDelay, static_cast<int>(std::lround(kCentisecondsPerSecond / job.fps)));
        if (!encoder->addFrame(rgba.data(), delay, why)) {
            fail(kExitFailed, "render --gif " + path, why);
            return false;
        }
        return true;
    });
    // runRender gets here only after each frame was accepted; a render that stops earlier never
    // calls finish.
    job.afterLastFrame.push_back([encoder, path](const Job&) {
        std::string why;
        if (encoder->finish(why)) return true;
        fail(kExitFailed, "render --gif " + path, why);
        return false;
    });
}

// Works like addGif with one difference: open also takes the number of frames, because an animated
// PNG announces its frame count ahead of the picture data.
void addApng(Job& job, const std::string& path) {
    auto encoder = std::make_shared<ApngEncoder>();
    job.afterFrame.push_back([encoder, path](const Job& job, int frame, const std::vector<uint8_t>& rgba) {
        std::string why;
        if (frame == 0 &&
            (!makeParent(path, why) || !encoder->open(path, job.width, job.height, job.frames, why))) {
            fail(kExitFailed, "render --apng " + path, why);
            return false;
        }
        // The delay as a fraction: thousandths of a second keep fractional rates exact enough.
        constexpr int kDenominator = 1000;
        // 30 frames a second give 33/1000 s, closer to the true 33.3 ms than the 3/100 s a GIF can
        // hold.
        if (!encoder->addFrame(rgba.data(), static_cast<int>(std::lround(kDenominator / job.fps)),
                               kDenominator, why)) {
            fail(kExitFailed, "render --apng " + path, why);
            return false;
        }
        return true;
    });
    job.afterLastFrame.push_back([encoder, path](const Job&) {
        std::string why;
        if (encoder->finish(why)) return true;
        fail(kExitFailed, "render --apng " + path, why);
        return false;
    });
}

// The frames shown (every Nth with --every N) in reading order, as many columns as rows (or
// one more), scaled down so the sheet stays within 2048 pixels a side; below each cell a strip
// with its frame number and time.
struct Sheet {
    // Stays 1 without --every. It serves as a divisor, so it must not be 0; the option's check
    // sees to that.
    int every = 1;
    int columns = 1, rows = 1, cellWidth = 1, cellHeight = 1;
    // RGBA, four bytes a pixel, rows from the top without padding; layOut sizes it before anything
    // is drawn.
    std::vector<uint8_t> pixels;
    int width() const { return columns * cellWidth + (columns + 1) * kSheetGap; }
    int height() const { return rows * (cellHeight + kLabelHeight) + (rows + 1) * kSheetGap; }
    // Cells count from 0 along each row. With 4 columns of 507 by 380 cells, cell 5 is in column 1
    // of row 1: left is 4 + 511 = 515, top is 4 + 400 = 404.
    int left(int cell) const { return kSheetGap + (cell % columns) * (cellWidth + kSheetGap); }
    int top(int cell) const { return kSheetGap + (cell / columns) * (cellHeight + kLabelHeight + kSheetGap); }
};

// Must run before placeFrame and labelCell, which rely on the cell sizes and the buffer set here.
void layOut(Sheet& sheet, const Job& job) {
    if (auto it = job.values.find("--every"); it != job.values.end()) parseInt(it->second, sheet.every);
    // Rounded up, since frame 0 is always shown: 10 frames with --every 3 make 4 cells, for frames
    // 0, 3, 6 and 9.
    const int cells = (job.frames + sheet.every - 1) / sheet.every;
    sheet.columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(cells))));
    sheet.rows = (cells + sheet.columns - 1) / sheet.columns;
    // Gaps and label strips keep their size, so they are subtracted before the rest is shared
    // among the cells. Ten frames of 640x480 need 4 columns and 3 rows: the width allows 2028 /
    // 2560 = 0.79, the height 1984 / 1440 = 1.38. The smaller wins, giving 507x380 cells and a
    // sheet 2048 wide. The 1.0 keeps small frames from being enlarged.
    const double scale =
        std::min({1.0, (kSheetMaxSide - (sheet.columns + 1.0) * kSheetGap) / (sheet.columns * job.width),
                  (kSheetMaxSide - (sheet.rows + 1.0) * kSheetGap - sheet.rows * kLabelHeight) /
                      (sheet.rows * job.height)});
    sheet.cellWidth = std::max(1, static_cast<int>(job.width * scale));
    sheet.cellHeight = std::max(1, static_cast<int>(job.height * scale));
    sheet.pixels.assign(static_cast<std::size_t>(sheet.width()) * sheet.height() * 4, kSheetBackground);
    // The fill above also set alpha to the background value; this makes each pixel opaque. Later
    // drawing writes only the three colours.
    for (std::size_t i = 3; i < sheet.pixels.size(); i += 4) sheet.pixels[i] = 255;
}

// Each cell pixel is the mean of the frame pixels it covers.
void placeFrame(Sheet& sheet, const Job& job, int cell, const std::vector<uint8_t>& rgba) {
    const int left = sheet.left(cell), top = sheet.top(cell);
    for (int y = 0; y < sheet.cellHeight; ++y) {
        // Whole-number bounds make each range start where the previous one ended, so no frame
        // pixel is skipped or counted twice. Shrinking 640 columns to 507, cell column 2 takes
        // frame column 2 and cell column 3 takes 3 and 4. The max keeps at least one pixel in the
        // range, so n below is never 0.
        const int y0 = y * job.height / sheet.cellHeight;
        const int y1 = std::max(y0 + 1, (y + 1) * job.height / sheet.cellHeight);
        for (int x = 0; x < sheet.cellWidth; ++x) {
            const int x0 = x * job.width / sheet.cellWidth;
            const int x1 = std::max(x0 + 1, (x + 1) * job.width / sheet.cellWidth);
            unsigned sum[3] = {0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                const uint8_t* p = rgba.data() + (static_cast<std::size_t>(sy) * job.width + x0) * 4;
                for (int sx = x0; sx < x1; ++sx, p += 4) {
                    for (int c = 0; c < 3; ++c) sum[c] += p[c];
                }
            }
            const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            uint8_t* out =
                sheet.pixels.data() + (static_cast<std::size_t>(top + y) * sheet.width() + left + x) * 4;
            for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(sum[c] / n);
        }
    }
}

// "12  0.40 s" in white in the strip below the cell, cut at the cell's right edge.
void labelCell(Sheet& sheet, const Job& job, int cell, int frame) {
    char text[64];
    std::snprintf(text, sizeof text, "%d  %.2f s", frame, frame / job.fps);
    eng::TextDefinition definition;
    definition.text = text;
    definition.fontName = kLabelFont;
    definition.fontSize = kLabelFontSize;
    eng::TextBitmap bitmap;
    // Without a rendered text the cell just stays unlabelled; the render goes on.
    if (!eng::Fonts::getInstance().renderText(definition, bitmap)) return;
    const int left = sheet.left(cell) + kLabelInset, top = sheet.top(cell) + sheet.cellHeight;
    for (int y = 0; y < std::min(bitmap.height, kLabelHeight); ++y) {
        // In a cell no wider than the inset the limit is zero or negative, so nothing is drawn.
        for (int x = 0; x < std::min(bitmap.width, sheet.cellWidth - kLabelInset); ++x) {
            const unsigned coverage = bitmap.coverage[static_cast<std::size_t>(y) * bitmap.width + x];
            uint8_t* out =
                sheet.pixels.data() + (static_cast<std::size_t>(top + y) * sheet.width() + left + x) * 4;
            // Blends white over what is there by coverage: on the background of 40, coverage 0
            // keeps 40, 128 gives 147 and 255 gives 255.
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<uint8_t>((out[c] * (255 - coverage) + 255 * coverage) / 255);
        }
    }
}

// The sheet is built up in memory and written once, after the last frame. Layout waits for frame
// 0, when all options are known. Frames that are not multiples of every are passed over; with
// --every 3, frame 6 lands in cell 2.
void addContactSheet(Job& job, const std::string& path) {
    auto sheet = std::make_shared<Sheet>();
    job.afterFrame.push_back([sheet](const Job& job, int frame, const std::vector<uint8_t>& rgba) {
        if (frame == 0) layOut(*sheet, job);
        if (frame % sheet->every != 0) return true;
        placeFrame(*sheet, job, frame / sheet->every, rgba);
        labelCell(*sheet, job, frame / sheet->every, frame);
        return true;
    });
    job.afterLastFrame.push_back([sheet, path](const Job& job) {
        std::string why;
        if (!makeParent(path, why)) {
            fail(kExitFailed, "render --contact-sheet " + path, why);
            return false;
        }
        if (!eng::Image::saveOpaque(path, sheet->pixels.data(), sheet->width(), sheet->height(),
                                    job.pngLevel)) {
            fail(kExitFailed, "render --contact-sheet " + path, "cannot write the picture");
            return false;
        }
        return true;
    });
}

// Runs during static initialisation; the constant exists only to trigger it. The three file
// options add their hooks as they are parsed. The other three only check their value here and are
// looked up later in job.values: --dither in addGif, --every in layOut, --no-frames in runRender.
const bool kRegistered = [] {
    registerOption({"render", "--gif", "FILE", "also write the frames as a looping animated GIF",
                    [](Job& job, const std::string& value, std::string& why) {
                        if (!checkName(value, ".gif", why)) return false;
                        addGif(job, value);
                        return true;
                    }});
    registerOption({"render", "--apng", "FILE", "also write the frames as a looping animated PNG",
                    [](Job& job, const std::string& value, std::string& why) {
                        if (!checkName(value, ".png", why)) return false;
                        addApng(job, value);
                        return true;
                    }});
    registerOption({"render", "--contact-sheet", "FILE",
                    "also write one PNG with every frame in a grid, each labelled with its number and time",
                    [](Job& job, const std::string& value, std::string& why) {
                        if (!checkName(value, ".png", why)) return false;
                        addContactSheet(job, value);
                        return true;
                    }});
    registerOption({"render", "--every", "N", "the contact sheet shows frames 0, N, 2N, ... (default 1)",
                    [](Job&, const std::string& value, std::string& why) {
                        // Zero is refused because layOut divides by this number and the frame hook
                        // takes a remainder by it.
                        int every = 0;
                        if (parseInt(value, every) && every >= 1) return true;
                        why = "expected a whole number of at least 1, got '" + value + "'";
                        return false;
                    }});
    registerOption({"render", "--dither", "",
                    "GIF frames of more than 256 colours spread each pixel's error (no flat bands)",
                    [](Job&, const std::string&, std::string&) { return true; }});
    registerOption({"render", "--no-frames", "",
                    "write only the --gif, --apng or --contact-sheet asked for, no frame files",
                    [](Job&, const std::string&, std::string&) { return true; }});
    return true;
}();

}  // namespace

}  // namespace themecore
