#include "tests/support/Fixtures.h"

#include <filesystem>
#include <fstream>

namespace testsupport {

std::string outputPath(const std::string& name) {
    std::filesystem::path directory(THEMECORE_TEST_OUTPUT_DIR);
    std::error_code ignored;
    std::filesystem::create_directories(directory, ignored);
    return (directory / name).string();
}

std::string fixtureCopy(const std::string& fixture, const std::string& name,
                        const std::vector<FixtureEdit>& edits) {
    namespace fs = std::filesystem;
    const fs::path root = outputPath("fixture-copies/" + name);
    fs::remove_all(root);
    fs::create_directories(root.parent_path());
    fs::copy(fixturePath(fixture), root, fs::copy_options::recursive);
    for (const FixtureEdit& edit : edits) {
        const fs::path file = root / edit.file;
        if (edit.content.empty()) {
            fs::remove(file);
            continue;
        }
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << edit.content;
    }
    return root.string();
}

}  // namespace testsupport
