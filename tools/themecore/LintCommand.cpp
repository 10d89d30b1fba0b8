// themecore lint THEME [--json]: the findings of ThemeLinter on stdout, one a line as
// "file:line: error|warning: message", or as a JSON array for tools. Exit 1 when any finding
// is an error.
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

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// The engine's own lines about the same problems would only repeat the findings.
struct MutedLog {
    MutedLog() {
        eng::setLogSink([](eng::LogLevel, std::string_view, std::string_view) {});
    }
    ~MutedLog() { eng::setLogSink(nullptr); }
};

}  // namespace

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

    std::vector<LintFinding> findings;
    {
        MutedLog muted;
        findings = ThemeLinter(absolutePath(theme)).run();
    }
    bool anyError = false;
    if (json) std::printf("[");
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const LintFinding& f = findings[i];
        anyError = anyError || f.error;
        if (json) {
            std::printf("%s\n  {\"file\": %s, \"line\": %lu, \"severity\": \"%s\", \"message\": %s}",
                        i ? "," : "", jsonString(f.file).c_str(), f.line, f.error ? "error" : "warning",
                        jsonString(f.message).c_str());
        } else {
            std::printf("%s:%lu: %s: %s\n", f.file.c_str(), f.line, f.error ? "error" : "warning",
                        f.message.c_str());
        }
    }
    if (json) std::printf("%s]\n", findings.empty() ? "" : "\n");
    std::fflush(stdout);
    return anyError ? kExitFailed : kExitDone;
}

}  // namespace themecore
