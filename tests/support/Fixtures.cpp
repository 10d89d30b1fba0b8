/*
 * Builds paths in the test output folder, creating it when needed and ignoring any error from
 * that.
 */
#include "tests/support/Fixtures.h"

#include <filesystem>

namespace testsupport {

std::string outputPath(const std::string& name) {
    std::filesystem::path directory(THEMECORE_TEST_OUTPUT_DIR);
    std::error_code ignored;
    std::filesystem::create_directories(directory, ignored);
    return (directory / name).string();
}

}  // namespace testsupport
