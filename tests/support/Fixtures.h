#pragma once
// Paths of the frozen test fixtures and of the folder where tests leave their output.
#include <string>

namespace testsupport {

inline std::string fixturePath(const std::string& relative) { return std::string(THEMECORE_FIXTURE_DIR) + "/" + relative; }
inline std::string referencePath(const std::string& name) { return std::string(THEMECORE_REFERENCE_DIR) + "/" + name; }
// Created on first use.
std::string outputPath(const std::string& name);

}  // namespace testsupport
