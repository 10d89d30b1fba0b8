#pragma once
// Themes and pictures built the way an attacker builds them: each attack on the scene's budgets
// and on the decoders, written into a theme directory around one good sprite ("good") that must
// survive. Everything is generated here, nothing is committed: several inputs are megabytes, and
// the bytes that matter are easier to read as the code that makes them. The hostile-theme tests
// check what each attack is refused with; bench/hostile.cpp times each one and measures its
// memory. No test framework is used here, so the benchmark builds this file too.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace hostile {

namespace fs = std::filesystem;

// --- Files -------------------------------------------------------------------------------
void writeFile(const fs::path& file, const std::string& bytes);
std::string gzip(const std::string& bytes);
std::string base64(const std::string& bytes);

// A PNG of width × height pixels of one colour (RGBA, straight alpha), with the extra chunks
// (made by pngChunk) before its pixels. Rows are deflated as they are made: a picture of 8192 ×
// 8192 takes no more memory than one row.
std::string png(int width, int height, const unsigned char (&rgba)[4],
                const std::vector<std::string>& extra = {});
std::string pngChunk(const char (&type)[5], const std::string& data);
// A zTXt chunk whose text inflates to textBytes.
std::string zTxtChunk(std::size_t textBytes);
// A progressive JPEG of side × side grey pixels with exactly `scans` scans (at least the ten of
// the library's own progression; the last one repeated for more). A scan of a flat picture
// takes a few bytes, and still makes a decoder pass over every block.
std::string progressiveJpeg(int scans, int side = 16);
// A bilevel TIFF of white pixels, CCITT Group 4 coded: one bit a row, whatever the width.
std::string g4Tiff(int width, int height);
// A particle definition file of maxParticles particles whose picture is the given
// textureImageData text.
std::string particleFile(const std::string& embeddedPicture, unsigned maxParticles = 50);

// --- Themes ------------------------------------------------------------------------------
// lwp.xml sections around the good sprite, and the files an attack adds.
struct Theme {
    std::string background = {};   // items of "bg"; a 4 × 4 picture when empty
    std::string effects = {};      // items of "eff"
    std::string decorations = {};  // items of "decorate" after the good sprite
};
// Writes root/lwp.xml, the background picture and the good sprite's directory.
void writeTheme(const fs::path& root, const Theme& theme);
// A decoration item for the sprite directory dir.
std::string spriteItem(const std::string& dir, const std::string& name);
// root/dir/ with a Static sprite of one picture (file name picture, bytes pictureBytes) and,
// when modifierXml is given, its modifier file.
void writeSprite(const fs::path& root, const std::string& dir, const std::string& picture,
                 const std::string& pictureBytes, const std::string& modifierXml = {});
// Sprites "a", "b", "c" whose pictures, with the background and the good sprite, take the whole
// texture budget of a scene; and a sprite "d" of one pixel more when asked.
void writeFullTextureBudget(const fs::path& root, bool onePixelMore);
// A modifier file of one loop around body (modify elements).
std::string loopModifier(const std::string& body);

// --- The attacks -------------------------------------------------------------------------
struct Attack {
    std::string name;
    // Writes the whole theme into root (which exists and is empty).
    std::function<void(const fs::path& root)> write;
    // A text the log must hold: the refusal of the bad part ("" when the bad part is legal and
    // only must not hurt).
    const char* refusal;
};
std::vector<Attack> attacks();

}  // namespace hostile
