// themecore: renders themes and pictures headless. The command grammar lives in the
// project's design notes; each command is one source file in this folder.
#include "tools/themecore/CommandLine.h"
#include "tools/themecore/Commands.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// One row of the command table. `name` is compared exactly with the first argument and is also the
// key for optionHelp; what `run` returns becomes the exit status of the process.
struct Command {
    const char* name;
    const char* synopsis;
    int (*run)(const std::vector<std::string>&);
};

// The dispatch in main and both loops of printHelp walk this table, so a row added here is found
// and listed without further changes. The order of the rows is the order of the help.
const Command kCommands[] = {
    {"render",
     "render [THEME] [options]      frames of a theme (default: the embedded default theme) into a "
     "directory, also as a GIF, an animated PNG or a contact sheet",
     themecore::runRender},
    {"shot", "shot THEME|PICTURE --out FILE  one frame as FILE.png or FILE.jpg", themecore::runShot},
    {"lint", "lint THEME [--json]            check every file a theme names, without rendering",
     themecore::runLint},
    {"schema", "schema --xsd DIR | --json FILE   the theme schema for editors: XML Schemas or JSON",
     themecore::runSchema},
    {"preview",
     "preview [THEME] [options]     the live scene in the browser, on 127.0.0.1: touches, a timeline, "
     "reload on save",
     themecore::runPreview},
};

void printHelp() {
    std::printf("usage: themecore COMMAND [ARGS]\n\ncommands:\n");
    for (const Command& command : kCommands) std::printf("  themecore %s\n", command.synopsis);
    for (const Command& command : kCommands) {
        std::printf("\noptions of %s:\n%s", command.name, themecore::optionHelp(command.name).c_str());
    }
    std::printf("\nexit status: 0 done, 1 the job failed, 2 bad usage\n");
}

}  // namespace

int main(int argc, char** argv) {
    // The program's own name is dropped: `themecore lint T --json` gives {"lint", "T", "--json"},
    // so args[0] is the command.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        printHelp();
        return themecore::kExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        printHelp();
        return themecore::kExitDone;
    }
    themecore::startTool(argv[0], args);
    for (const Command& command : kCommands) {
        if (args[0] != command.name) continue;
        std::vector<std::string> rest(args.begin() + 1, args.end());
        // A help flag wins wherever it stands and before the command reads its options, so even
        // `shot T --out --help` prints help and renders nothing.
        for (const std::string& arg : rest) {
            if (arg == "--help" || arg == "-h") {
                std::printf("usage: themecore %s\n\noptions:\n%s", command.synopsis,
                            themecore::optionHelp(command.name).c_str());
                return themecore::kExitDone;
            }
        }
        return command.run(rest);
    }
    // Reached only when no row carried the name, since a match returns from inside the loop.
    return themecore::fail(themecore::kExitUsage, args[0], "unknown command (see themecore --help)");
}
