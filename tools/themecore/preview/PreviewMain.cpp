// themecore-preview: what `themecore preview` runs. Builds the scene as `render` does, serves the
// page on 127.0.0.1 and runs until Ctrl-C or the page's stop button.
#include "tools/themecore/CommandLine.h"
#include "tools/themecore/preview/PreviewChannel.h"
#include "tools/themecore/preview/PreviewServer.h"
#include "tools/themecore/preview/PreviewSession.h"
#include "tools/themecore/preview/PreviewTimeline.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace {

// Set by the signal handler and handed to session.run. A lock-free atomic store is one of the few
// things a handler may do.
std::atomic<bool> interrupted{false};

void onSignal(int) {
    interrupted.store(true);
}

// Called before the server starts, so that an early Ctrl-C is noted and SIGPIPE is already ignored
// when the first answer is written.
void handleSignals() {
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A page closed mid-answer: the write fails, the program goes on.
    signal(SIGPIPE, SIG_IGN);
}

// The desktop's browser, without a shell between.
void openBrowser(const std::string& url) {
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    // posix_spawnp looks the program up on PATH and returns the error number itself. A failure is
    // only reported: the preview goes on, and its exit status does not change.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
        themecore::fail(themecore::kExitFailed, "preview --open",
                        "cannot run xdg-open; open the URL by hand");
    }
}

// Arguments, theme directory and scene options are checked before the server exists, so a mistake
// in them ends the program without opening a port.
int runPreview(const std::vector<std::string>& args) {
    using namespace themecore;
    Job job;
    job.command = "preview";
    std::vector<std::string> positional;
    if (!parseArguments(job, args, positional)) return kExitUsage;
    if (positional.size() > 1) return fail(kExitUsage, "preview", "more than one THEME given");
    const std::string input = positional.empty() ? std::string() : positional.front();

    PreviewTimeline timeline(input);
    std::error_code error;
    if (timeline.themeRoot().empty()) {
        return fail(kExitFailed, "preview (default theme)",
                    "the default theme is not installed beside the tool");
    }
    if (!std::filesystem::is_directory(timeline.themeRoot(), error)) {
        return fail(kExitFailed, "preview " + input, "no such directory");
    }
    // Only options given on the command line are passed on; one left out adds no pair. setOptions
    // judges the values, and its refusal counts as bad usage.
    std::vector<std::pair<std::string, std::string>> options;
    for (const char* name : PreviewTimeline::kSceneOptions) {
        if (auto it = job.values.find(name); it != job.values.end()) options.emplace_back(name, it->second);
    }
    std::string why;
    if (!timeline.setOptions(options, why)) return fail(kExitUsage, "preview", why);

    // Declared before the server because the server's destructor may still close the channel, and
    // locals are destroyed in reverse order.
    PreviewChannel channel;
    PreviewServer server(channel, PreviewServer::randomToken());
    // Stays 0 without --port, and the server then takes any free port.
    int port = 0;
    if (auto it = job.values.find("--port"); it != job.values.end()) parseInt(it->second, port);
    handleSignals();
    if (!server.start(port, why)) return fail(kExitFailed, "preview", why);

    PreviewSession session(channel, timeline);
    if (auto it = job.values.find("--record"); it != job.values.end()) session.setRecordFile(it->second);
    session.start(true);
    // Printed only now because the port in the URL is not known until start has bound it.
    std::printf("themecore: preview of %s at %s\nthemecore: Ctrl-C or the page's stop button ends it\n",
                input.empty() ? "the default theme" : input.c_str(), server.url().c_str());
    // Output to a pipe is buffered, and run does not return until the preview ends; without the
    // flush a reader would wait for the URL until then.
    std::fflush(stdout);
    if (job.values.count("--open")) openBrowser(server.url());
    session.run(interrupted);
    // Closes the channel, which releases pages still waiting for a frame, and joins the listening
    // thread before the last line is printed.
    server.stop();
    std::printf("themecore: preview stopped\n");
    return kExitDone;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Looked for before the arguments are parsed, so the flag works beside options that would be
    // refused.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::printf("usage: themecore preview [THEME] [options]\n\noptions:\n%s",
                        themecore::optionHelp("preview").c_str());
            return themecore::kExitDone;
        }
    }
    themecore::startTool(argv[0], args);
    return runPreview(args);
}
