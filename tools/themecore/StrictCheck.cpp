/*
 * Turns a finished job into a failed one when --strict was given and the theme shows errors. The
 * option's handler, registered during static initialisation, stores the current count of error
 * lines in the job's values; strictStatus later subtracts that count from the new one and adds
 * what lint finds. The stored entry is also the sign that --strict was given, so both sides must
 * use the same key.
 */
#include "tools/themecore/StrictCheck.h"

#include "engine/base/Log.h"
#include "tools/themecore/CommandLine.h"
#include "tools/themecore/Commands.h"
#include "tools/themecore/ThemeScene.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace themecore {

namespace {

constexpr const char* kStrict = "--strict";
// Where --strict keeps the count of error lines logged before the job began.
constexpr const char* kErrorsBefore = "strict: errors before";

const bool kRegistered = [] {
    registerOption({"render shot", kStrict, "",
                    "exit 1 when building or showing the theme logged an error, or lint finds one in it",
                    [](Job& job, const std::string&, std::string&) {
                        // Errors count from here: the scene is built after the arguments are read.
                        job.values[kErrorsBefore] = std::to_string(eng::errorLineCount());
                        return true;
                    }});
    return true;
}();

}  // namespace

int strictStatus(const Job& job, int status) {
    const auto before = job.values.find(kErrorsBefore);
    // A job that already failed keeps its own status, so the failure is not reported a second
    // time.
    if (status != kExitDone || before == job.values.end()) return status;
    // With 3 error lines before the job and 5 now, 2 belong to it.
    const unsigned long logged = eng::errorLineCount() - std::strtoul(before->second.c_str(), nullptr, 10);
    // Lint applies to a theme directory the command showed as a theme.
    std::size_t lintErrors = 0;
    const std::string root = job.input.empty() ? defaultThemeRoot() : absolutePath(job.input);
    std::error_code error;
    // A scene from buildScene, or an input that is a picture file, gets no lint; there the logged
    // lines alone decide.
    if (!job.buildScene && !root.empty() && std::filesystem::is_directory(root, error)) {
        for (const LintFinding& finding : lintThemeQuietly(root)) {
            if (!finding.error) continue;
            ++lintErrors;
            std::fprintf(stderr, "%s\n", lintFindingLine(finding).c_str());
        }
    }
    if (logged == 0 && lintErrors == 0) return status;
    const std::string what =
        job.command + " " + (job.input.empty() ? std::string("(default theme)") : job.input);
    return fail(kExitFailed, what + " --strict",
                "the theme has errors: " + std::to_string(logged) +
                    (logged == 1 ? " error line" : " error lines") + " while it was built and shown, " +
                    std::to_string(lintErrors) + " from lint");
}

}  // namespace themecore
