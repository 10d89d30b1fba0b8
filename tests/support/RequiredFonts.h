#pragma once
// Text tests compare pixels, which only means something with the faces the references were
// drawn with. These checks make a machine without them fail loudly, naming the package,
// instead of comparing boxes drawn by whatever face happens to be installed.
#include "engine/platform/Fonts.h"

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

inline constexpr const char* kLatinFontFile = "LiberationSans-Regular.ttf";
inline constexpr const char* kCjkFontFile = "DroidSansFallbackFull.ttf";

inline bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// "Arial" must be Liberation Sans (fonts-liberation2) and Han characters must come from Droid
// Sans Fallback (fonts-droid-fallback); both are installed by scripts/setup.
inline testing::AssertionResult requiredFontsPresent() {
    auto& fonts = eng::Fonts::getInstance();
    const std::string latin = fonts.resolveFontFile("Arial");
    if (!endsWith(latin, kLatinFontFile))
        return testing::AssertionFailure() << "\"Arial\" resolves to '" << latin << "', not "
                                           << kLatinFontFile << ": install fonts-liberation2 (scripts/setup)";
    const std::string cjk = fonts.faceFileForCodepoint("Arial", U'周');
    if (!endsWith(cjk, kCjkFontFile))
        return testing::AssertionFailure() << "Han text falls back to '" << cjk << "', not " << kCjkFontFile
                                           << ": install fonts-droid-fallback (scripts/setup)";
    return testing::AssertionSuccess();
}

}  // namespace testsupport
