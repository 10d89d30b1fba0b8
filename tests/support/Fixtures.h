#pragma once
// Paths of the frozen test fixtures and of the folder where tests leave their output.
#include <string>
#include <vector>

namespace testsupport {

inline std::string fixturePath(const std::string& relative) {
    return std::string(THEMECORE_FIXTURE_DIR) + "/" + relative;
}
inline std::string referencePath(const std::string& name) {
    return std::string(THEMECORE_REFERENCE_DIR) + "/" + name;
}
// Created on first use.
std::string outputPath(const std::string& name);

// One file of a fixture copy: what it holds, or removed when content is "".
struct FixtureEdit {
    std::string file;
    std::string content;
};
// A fresh copy of fixture (a theme directory) under the output folder as name, with the edits
// made: themes broken one thing at a time without a fixture each.
std::string fixtureCopy(const std::string& fixture, const std::string& name,
                        const std::vector<FixtureEdit>& edits);

}  // namespace testsupport
