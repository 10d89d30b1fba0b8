// themecore schema --xsd DIR | --json FILE: the theme schema for editors — an XML Schema per
// file kind into DIR (for XML language servers), or the whole table as JSON into FILE.
#include "tools/themecore/AtomicFile.h"
#include "tools/themecore/CommandLine.h"
#include "tools/themecore/Commands.h"
#include "tools/themecore/SchemaExport.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace themecore {

namespace {

bool writeWhole(const std::string& path, const std::string& text, std::string& why) {
    AtomicFile file;
    return file.open(path, why) && file.write(text.data(), text.size()) && file.commit(why);
}

const bool kRegistered = [] {
    // schema reads its own arguments; these lines are its help.
    registerOption({"schema", "--xsd", "DIR", "write an XML Schema per theme file kind into DIR",
                    [](Job&, const std::string&, std::string&) { return true; }});
    registerOption({"schema", "--json", "FILE", "write the whole schema as JSON into FILE",
                    [](Job&, const std::string&, std::string&) { return true; }});
    return true;
}();

}  // namespace

int runSchema(const std::vector<std::string>& args) {
    if (args.size() != 2 || (args[0] != "--xsd" && args[0] != "--json"))
        return fail(kExitUsage, "schema", "expected --xsd DIR or --json FILE");
    const std::string& target = args[1];
    std::string why;
    if (args[0] == "--json") {
        if (!writeWhole(target, themeSchemaJson(), why))
            return fail(kExitFailed, "schema --json " + target, why);
        return kExitDone;
    }
    std::error_code error;
    std::filesystem::create_directories(target, error);
    if (error || !std::filesystem::is_directory(target, error))
        return fail(kExitFailed, "schema --xsd " + target, "cannot create the directory");
    for (const auto& [name, text] : themeSchemaXsds()) {
        const std::string path = (std::filesystem::path(target) / name).string();
        if (!writeWhole(path, text, why)) return fail(kExitFailed, "schema --xsd " + path, why);
    }
    return kExitDone;
}

}  // namespace themecore
