#pragma once
// One problem lint found in a theme, and the two ways the tool prints findings: a line
// "file:line: error|warning: message" and a JSON array of {file, line, severity, message}.
// File names and messages come from the theme and may hold any bytes: both forms escape them,
// so a finding stays one line on a terminal and the JSON stays valid UTF-8.
#include <string>
#include <string_view>
#include <vector>

namespace themecore {

struct LintFinding {
    std::string file;        // relative to the theme root
    unsigned long line = 0;  // 0: the file as a whole
    bool error = true;
    std::string message;
};

// Control characters, DEL and bytes that are not UTF-8 as \xNN, a backslash as \\.
std::string escapeForDisplay(std::string_view text);
// The finding as one line, without the line break.
std::string lintFindingLine(const LintFinding& finding);
// The findings as a JSON array, one object a line, ending in a line break ("[]" when none).
std::string lintFindingsJson(const std::vector<LintFinding>& findings);
// Files in name order; within a file errors before warnings, each in line order.
void sortLintFindings(std::vector<LintFinding>& findings);

}  // namespace themecore
