#pragma once
// Themes written by the benchmarks themselves, for loads no shipped theme has: thousands of
// animated sprites, ten thousand particles, forty full-screen pictures. Each is an ordinary theme
// directory (lwp.xml, sprite directories, modifier and effect files, PNG pictures drawn here), so
// it is built and drawn exactly as the host builds and draws a theme. Nothing is committed: the
// pictures are drawn at the start of the program into a temporary directory, removed at its end.
#include "bench/support/ThemeCases.h"

#include <filesystem>
#include <string>
#include <vector>

namespace benchsupport {

// A temporary directory of this process for generated themes, removed with the object.
class GeneratedThemeRoot {
  public:
    explicit GeneratedThemeRoot(const std::string& program);
    ~GeneratedThemeRoot();
    GeneratedThemeRoot(const GeneratedThemeRoot&) = delete;
    GeneratedThemeRoot& operator=(const GeneratedThemeRoot&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// The frame cases, written under root: "heavy-sprites-NxS" (N sprites of S × S pixels over a
// full-screen background, each running its own endless loop of a closed curve and a full turn,
// for N in 1,000 and 5,000 and S in 16 and 64) and "heavy-particles-10000" (one emitter kept
// at 10,000 live particles of 16 × 16 pixels).
std::vector<ThemeCase> writeHeavyFrameThemes(const std::filesystem::path& root);

// The build case, written under root: "heavy-pictures-40", a background cycling 40 different
// full-screen (1080 × 1920) pictures, each drawn with gradients and detail so that it decodes
// as a painted picture does, not as a flat one.
ThemeCase writeManyPicturesTheme(const std::filesystem::path& root);

}  // namespace benchsupport
