// themecore preview [THEME] [options]: the live preview is a program of its own beside the tool
// (themecore-preview), so that only it links the HTTP library; this command checks the
// arguments and hands over to it. The options are registered here, where --help finds them.
#include "tools/themecore/CommandLine.h"
#include "tools/themecore/Commands.h"

#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace themecore {

namespace {

constexpr int kMaxPort = 65535;
constexpr const char* kPreviewProgram = "themecore-preview";

const bool kRegistered = [] {
    registerOption({"preview", "--port", "N", "the port on 127.0.0.1 (default 0: a free port)",
                    [](Job&, const std::string& value, std::string& why) {
                        int port = 0;
                        if (parseInt(value, port) && port >= 0 && port <= kMaxPort) return true;
                        why = "expected a port from 0 to 65535, got '" + value + "'";
                        return false;
                    }});
    registerOption({"preview", "--record", "FILE",
                    "record the page's touches from the start and keep FILE up to date as a touch script",
                    [](Job&, const std::string& value, std::string& why) {
                        if (!value.empty()) return true;
                        why = "empty file name";
                        return false;
                    }});
    registerOption({"preview", "--open", "", "also open the page in the desktop's browser",
                    [](Job&, const std::string&, std::string&) { return true; }});
    return true;
}();

}  // namespace

std::string previewProgramPath() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return (exe.parent_path() / kPreviewProgram).string();
}

int runPreview(const std::vector<std::string>& args) {
    Job job;
    job.command = "preview";
    std::vector<std::string> positional;
    if (!parseArguments(job, args, positional)) return kExitUsage;
    if (positional.size() > 1) return fail(kExitUsage, "preview", "more than one THEME given");
    const std::string program = previewProgramPath();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    return fail(kExitFailed, "preview", "cannot start " + program + ": " + std::strerror(errno));
}

}  // namespace themecore
