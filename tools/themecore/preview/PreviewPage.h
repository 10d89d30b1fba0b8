#pragma once
// The preview page: one HTML document with its script and style inline, compiled into the
// program from the files in page/ (nothing is read from disk at run time, nothing fetched).
#include <string_view>

namespace themecore {

std::string_view previewPage();

}  // namespace themecore
