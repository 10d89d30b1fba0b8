#pragma once
// The commands of the themecore tool; each takes the arguments after its name and returns
// the exit status (0 done, 1 the job failed, 2 bad usage).
#include "tools/themecore/LintFinding.h"

#include <string>
#include <vector>

namespace themecore {

int runRender(const std::vector<std::string>& args);
int runShot(const std::vector<std::string>& args);
int runLint(const std::vector<std::string>& args);
// What lint finds in a theme directory, without the engine's own lines about the same things.
std::vector<LintFinding> lintThemeQuietly(const std::string& themeRoot);
int runSchema(const std::vector<std::string>& args);
int runPreview(const std::vector<std::string>& args);
// The live preview program that runPreview hands over to: beside the running tool.
std::string previewProgramPath();

}  // namespace themecore
