// libFuzzer target: bytes as a whole theme directory (layout: fuzz/ThemeDirectoryFuzz.h), linted
// and its findings printed both ways. Lint must answer any theme the parsers survive, without a
// crash or a hang, and its JSON must stay valid UTF-8 whatever the names. Seeds: the fixture
// themes, packed by scripts/fuzz as for theme_scene; dictionary: fuzz/dict/theme_scene.dict.
#include "fuzz/FuzzSupport.h"
#include "fuzz/ThemeDirectoryFuzz.h"

#include "tools/themecore/LintFinding.h"
#include "tools/themecore/ThemeLinter.h"

#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzzsupport::quietLog();
    const std::filesystem::path root = fuzzsupport::makeThemeRoot();
    if (root.empty()) return 0;
    fuzzsupport::unpackTheme(std::string_view(reinterpret_cast<const char*>(data), size), root);
    const std::vector<themecore::LintFinding> findings = themecore::ThemeLinter(root.string()).run();
    for (const themecore::LintFinding& finding : findings) {
        if (themecore::lintFindingLine(finding).find('\n') != std::string::npos) __builtin_trap();
    }
    rapidjson::Document json;
    json.Parse<rapidjson::kParseValidateEncodingFlag>(themecore::lintFindingsJson(findings).c_str());
    if (json.HasParseError() || !json.IsArray() || json.Size() != findings.size()) __builtin_trap();
    std::error_code error;
    std::filesystem::remove_all(root, error);
    return 0;
}
