// themecore lint THEME [--json]: the findings of ThemeLinter on stdout, one a line as
// "file:line: error|warning: message", or as a JSON array for tools, names escaped either way.
// Exit 1 when any finding is an error.
#include "engine/base/Log.h"
#include "tools/themecore/CommandLine.h"
#include "tools/themecore/Commands.h"
#include "tools/themecore/ThemeLinter.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace themecore {

namespace {

// The engine's own lines about the same problems would only repeat the findings.
struct MutedLog {
    MutedLog() {
        eng::setLogSink([](eng::LogLevel, std::string_view, std::string_view) {});
    }
    ~MutedLog() { eng::setLogSink(nullptr); }
};

}  // namespace

std::vector<LintFinding> lintThemeQuietly(const std::string& themeRoot) {
    MutedLog muted;
    return ThemeLinter(themeRoot).run();
}

int runLint(const std::vector<std::string>& args) {
    bool json = false;
    std::string theme;
    for (const std::string& arg : args) {
        if (arg == "--json") {
            json = true;
        } else if (arg == "--verbose") {
            // Accepted like every command's --verbose; lint has no engine lines to show.
        } else if (arg.rfind("--", 0) == 0) {
            return fail(kExitUsage, "lint", "unknown option '" + arg + "' (see themecore --help)");
        } else if (!theme.empty()) {
            return fail(kExitUsage, "lint", "more than one THEME given");
        } else {
            theme = arg;
        }
    }
    if (theme.empty()) return fail(kExitUsage, "lint", "missing THEME");
    std::error_code error;
    if (!std::filesystem::is_directory(theme, error))
        return fail(kExitFailed, "lint " + theme, "no such directory");

    const std::vector<LintFinding> findings = lintThemeQuietly(absolutePath(theme));
    bool anyError = false;
    for (const LintFinding& f : findings) anyError = anyError || f.error;
    if (json) {
        std::fputs(lintFindingsJson(findings).c_str(), stdout);
    } else {
        for (const LintFinding& f : findings) std::printf("%s\n", lintFindingLine(f).c_str());
    }
    std::fflush(stdout);
    return anyError ? kExitFailed : kExitDone;
}

}  // namespace themecore
