/*
 * Draws benchmark themes from scratch and writes each as a directory under the root the caller
 * gives. Pixels are computed in memory and saved as picture files, and the XML beside them names
 * those pictures by path relative to the theme or sprite directory. Positions come from a fixed
 * hash, not from a random source, so a rerun lays out the same scene. A ThemeCase carries only a
 * name and a path, so the GeneratedThemeRoot that owns the directory has to live until the last
 * benchmark has loaded its theme.
 */
#include "bench/support/GeneratedThemes.h"

#include "core/scene/COrinSence.h"
#include "engine/platform/Image.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

namespace benchsupport {

namespace fs = std::filesystem;

namespace {

// The theme XML spells 1080 and 1920 out as text in lwp(), kFullScreenImage and the picture list,
// so a change here has to be made there too.
constexpr int kScreenWidth = 1080;
constexpr int kScreenHeight = 1920;
// Crossed with kSpriteSides, so two counts and two sides give four themes. Both numbers go into
// the theme's name.
constexpr int kSpriteCounts[] = {1000, 5000};
constexpr int kSpriteSides[] = {16, 64};
// Sprite directories of one case: sprites of one picture batch together, so the case draws a
// few batches, and their loops end on different frames.
constexpr int kSpriteVariants = 4;
// Seconds of one round of each variant's loop.
constexpr float kRoundSeconds[kSpriteVariants] = {3.0f, 3.7f, 4.3f, 5.1f};
constexpr int kParticles = 10000;
// Emitted a second and lifetime: more than the capacity would be alive, so it stays full.
constexpr int kParticleRate = 8000;
constexpr int kParticleSide = 16;
constexpr int kPictures = 40;
constexpr double kPi = 3.14159265358979323846;

void writeText(const fs::path& file, const std::string& text) {
    // This overload accepts a directory that is already there and throws when one cannot be made.
    // The stream below is a temporary, closed at the end of its statement, so the file is complete
    // on return.
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// False when the image refuses the pixels or the file cannot be saved; the buffer must hold width
// × height × 4 bytes.
bool writePicture(const fs::path& file, std::vector<uint8_t>& rgba, int width, int height) {
    fs::create_directories(file.parent_path());
    eng::Image image;
    return image.initWithRawData(rgba.data(), rgba.size(), width, height, false) &&
           image.saveToFile(file.string());
}

// A small hash of a pixel's place: the grain that keeps a painted picture from compressing
// like a flat one.
unsigned grain(unsigned x, unsigned y, unsigned seed) {
    // Unsigned arithmetic wraps on overflow by definition, so the same place and seed give the
    // same value on every run.
    unsigned h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// An opaque picture: a sky-to-ground gradient, soft bands and a little grain, different for
// every seed.
std::vector<uint8_t> paintedPicture(int width, int height, unsigned seed) {
    std::vector<uint8_t> rgba(std::size_t(width) * height * 4);
    const double phase = seed * 0.61;
    for (int y = 0; y < height; ++y) {
        const double v = double(y) / height;
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width;
            // The product of sine and cosine stays within -1 and 1, so band stays within 0 and 1.
            // The seed enters through phase, which shifts the bands, and through the grain, which
            // adds 0 to 7.
            const double band = 0.5 + 0.5 * std::sin(2 * kPi * (3 * u + 5 * v) + phase) *
                                          std::cos(2 * kPi * (2 * v - u) - phase);
            const unsigned noise = grain(unsigned(x), unsigned(y), seed) & 7u;
            uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
            // The largest red is 30 + 120 + 60 + 7 = 217, and green and blue peak lower, at 187
            // and 197. The limit of 255 matters only if these weights grow: a larger value would
            // not fit the byte.
            p[0] = uint8_t(std::min(255.0, 30 + 120 * v + 60 * band + noise));
            p[1] = uint8_t(std::min(255.0, 50 + 90 * (1 - v) + 40 * band + noise));
            p[2] = uint8_t(std::min(255.0, 90 + 100 * (1 - v) * band + noise));
            p[3] = 255;
        }
    }
    return rgba;
}

// A soft disc of one colour: opaque in the middle, its edge fading out.
std::vector<uint8_t> disc(int side, const uint8_t (&colour)[3]) {
    std::vector<uint8_t> rgba(std::size_t(side) * side * 4);
    // For an even side the centre falls between the two middle pixels: side 16 gives 7.5 and a
    // radius of 8, so the disc is symmetrical and reaches the picture's border.
    const double centre = (side - 1) / 2.0, radius = side / 2.0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double d = std::hypot(x - centre, y - centre) / radius;
            uint8_t* p = &rgba[(std::size_t(y) * side + x) * 4];
            p[0] = colour[0], p[1] = colour[1], p[2] = colour[2];
            // Opaque up to two thirds of the radius, then falling evenly to 0 at the rim. With
            // side 16, the pixel at x = 0, y = 7 has d of about 0.94 and gets alpha 46, while the
            // corners have d above 1 and are clamped to 0.
            p[3] = uint8_t(std::clamp((1 - d) * 3, 0.0, 1.0) * 255);
        }
    return rgba;
}

// Four significant digits hide the rounding of a float widened to double: 3.7f prints as 3.7, not
// 3.7000000477. Values of 10000 and more would turn into exponent notation; the ones passed here
// are far smaller.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

// The arguments are pasted in as XML without escaping, so they must be well-formed already. An
// empty one leaves its section empty.
std::string lwp(const std::string& background, const std::string& effects, const std::string& decorations) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<lwp width=\"1080\" height=\"1920\">\n<bg>" +
           background + "</bg>\n<eff>" + effects + "</eff>\n<decorate>\n" + decorations +
           "</decorate>\n</lwp>\n";
}

const std::string kFullScreenImage = "<image src=\"bg.png\" width=\"1080\" height=\"1920\" x=\"0\"/>";

// One sprite directory: a disc and its loop, a closed curve (a move by that ends where it began)
// beside a full turn about the disc's middle.
void writeSpriteVariant(const fs::path& dir, int side, int variant) {
    static constexpr uint8_t kColours[kSpriteVariants][3] = {
        {255, 220, 120}, {140, 220, 255}, {255, 150, 190}, {170, 255, 160}};
    std::vector<uint8_t> picture = disc(side, kColours[variant]);
    writePicture(dir / "dot.png", picture, side, side);
    writeText(dir / "Sprite.xml",
              "<?xml version=\"1.0\"?>\n<sprite type=\"Static\" name=\"dot\" modify=\"loop.xml\"><res><item "
              "src=\"dot.png\"/></res></sprite>\n");
    // Fractions of the screen; for a move by, y = 1 is no vertical change.
    const double reach = 0.04 + 0.015 * variant;
    // Variant 0 has a reach of 0.04 and gives "0.04,0.96;-0.04,0.92;0,1". The last point is no
    // change in either direction, which closes the curve, so repeated rounds do not drift.
    const std::string points =
        number(reach) + "," + number(1 - reach) + ";" + number(-reach) + "," + number(1 - 2 * reach) + ";0,1";
    const std::string seconds = number(kRoundSeconds[variant]);
    const std::string middle = number(side / 2.0);
    writeText(dir / "loop.xml",
              "<?xml version=\"1.0\"?>\n<modify><modify type=\"LoopEntitymodify\"><modify "
              "type=\"ParallelEntitymodify\">"
              "<modify type=\"BezierBy\" pDuration=\"" +
                  seconds + "\" p3Points=\"" + points +
                  "\"/>"
                  "<modify type=\"Rotationmodify\" pDuration=\"" +
                  seconds + "\" pFromRotation=\"0\" pToRotation=\"180\" pRotationCenterX=\"" + middle +
                  "\" pRotationCenterY=\"" + middle + "\"/></modify></modify></modify>\n");
}

ThemeCase writeSpritesTheme(const fs::path& root, int count, int side,
                            const std::vector<uint8_t>& background) {
    const std::string name = "heavy-sprites-" + std::to_string(count) + "x" + std::to_string(side);
    const fs::path dir = root / name;
    // A copy, because writePicture takes a buffer it may change and the caller uses the same
    // background for the next theme.
    std::vector<uint8_t> pixels = background;
    writePicture(dir / "bg.png", pixels, kScreenWidth, kScreenHeight);
    std::string items;
    for (int variant = 0; variant < kSpriteVariants; ++variant) {
        writeSpriteVariant(dir / ("dot" + std::to_string(variant)), side, variant);
        // Spread over the screen, away from its edges, each variant's sprites one after the other.
        for (int i = variant; i < count; i += kSpriteVariants) {
            // The remainder is 0 to 999, so both coordinates run from 0.05 to just under 0.9. They
            // depend on i alone: themes of the same count match whatever the sprite side, and the
            // first 1000 sprites of the larger theme sit where those of the smaller one do.
            const double x = 0.05 + 0.85 * (grain(unsigned(i), 1, 7) % 1000) / 1000.0;
            const double y = 0.05 + 0.85 * (grain(unsigned(i), 2, 7) % 1000) / 1000.0;
            items += "<sprite src=\"dot" + std::to_string(variant) + "\" name=\"s" + std::to_string(i) +
                     "\" x=\"" + number(x) + "\" y=\"" + number(y) + "\"/>\n";
        }
    }
    writeText(dir / "lwp.xml", lwp(kFullScreenImage, "", items));
    return {name, dir.string(), COrinSence::kSceneTypeWallpaper};
}

ThemeCase writeParticlesTheme(const fs::path& root, const std::vector<uint8_t>& background) {
    const std::string name = "heavy-particles-" + std::to_string(kParticles);
    const fs::path dir = root / name;
    std::vector<uint8_t> pixels = background;
    writePicture(dir / "bg.png", pixels, kScreenWidth, kScreenHeight);
    static constexpr uint8_t kSpark[3] = {255, 240, 200};
    std::vector<uint8_t> spark = disc(kParticleSide, kSpark);
    writePicture(dir / "sparks/spark.png", spark, kParticleSide, kParticleSide);
    // The size in the effect file comes from the same constant as the picture.
    const std::string side = std::to_string(kParticleSide);
    writeText(
        dir / "sparks/eff.xml",
        "<?xml version=\"1.0\"?>\n<eff type=\"RectangleParticleEmitter\" pCenterX=\"0.5\" pCenterY=\"0.5\" "
        "pWidth=\"1000\" pHeight=\"1800\" maxRate=\"" +
            std::to_string(kParticles) + "\" maxCount=\"" + std::to_string(kParticleRate) +
            "\"><particle src=\"spark.png\" width=\"" + side + "\" height=\"" + side +
            "\"/><initializer>"
            "<item type=\"ExpireParticleInitializer\" minTime=\"1.4\" maxTime=\"1.6\"/>"
            "<item type=\"VelocityParticleInitializer\" minVelocityX=\"-60\" maxVelocityX=\"60\" "
            "minVelocityY=\"-60\" maxVelocityY=\"60\"/></initializer>"
            "<modify><item type=\"AlphaParticlemodify\" fromAlpha=\"1\" toAlpha=\"0.2\"/></modify></eff>\n");
    writeText(dir / "lwp.xml", lwp(kFullScreenImage, "<item src=\"sparks\"/>", ""));
    return {name, dir.string(), COrinSence::kSceneTypeWallpaper};
}

}  // namespace

// The process id keeps programs running at the same time apart. A directory left by an earlier
// process with the same id is emptied first, so no old file mixes with the new themes.
GeneratedThemeRoot::GeneratedThemeRoot(const std::string& program)
    : path_(fs::temp_directory_path() / ("themecore-" + program + "-" + std::to_string(getpid()))) {
    std::error_code error;
    fs::remove_all(path_, error);
    fs::create_directories(path_, error);
}

GeneratedThemeRoot::~GeneratedThemeRoot() {
    // Takes the error code instead of letting remove_all throw, since an exception leaving a
    // destructor would end the program.
    std::error_code error;
    fs::remove_all(path_, error);
}

std::vector<ThemeCase> writeHeavyFrameThemes(const fs::path& root) {
    // Painted once and shared, as computing two million pixels for each of the five themes would
    // only slow the start.
    const std::vector<uint8_t> background = paintedPicture(kScreenWidth, kScreenHeight, 0);
    std::vector<ThemeCase> cases;
    for (int count : kSpriteCounts)
        for (int side : kSpriteSides) cases.push_back(writeSpritesTheme(root, count, side, background));
    cases.push_back(writeParticlesTheme(root, background));
    return cases;
}

ThemeCase writeManyPicturesTheme(const fs::path& root) {
    const std::string name = "heavy-pictures-" + std::to_string(kPictures);
    const fs::path dir = root / name;
    std::string images;
    for (int i = 0; i < kPictures; ++i) {
        const std::string file = "bg/picture" + std::to_string(i) + ".png";
        // Seeds start at 1, so none of these pictures repeats the seed 0 background of the frame
        // themes. Each buffer takes 1080 × 1920 × 4 = 8,294,400 bytes and is freed before the next
        // is painted.
        std::vector<uint8_t> pixels = paintedPicture(kScreenWidth, kScreenHeight, unsigned(i) + 1);
        writePicture(dir / file, pixels, kScreenWidth, kScreenHeight);
        images += "<image src=\"" + file + "\" width=\"1080\" height=\"1920\" x=\"0\"/>";
    }
    writeText(dir / "lwp.xml", lwp(images, "", ""));
    return {name, dir.string(), COrinSence::kSceneTypeWallpaper};
}

}  // namespace benchsupport
