// themecore render [THEME] [options]: frames of a scene stepped at a fixed rate, written as
// DIR/frame_0000.png, frame_0001.png, …; frame k shows the scene after k steps of 1/fps s.
#include "engine/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/GLView.h"
#include "tools/themecore/CommandLine.h"
#include "tools/themecore/Commands.h"
#include "tools/themecore/StrictCheck.h"
#include "tools/themecore/ThemeScene.h"

#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

namespace themecore {

namespace {

// The frame files of an earlier, longer render into the same folder: frame_NNNN.png (four or
// more digits) numbered from count on. Nothing else in the folder is touched.
bool removeLaterFrames(const std::string& directory, int count, std::string& why) {
    // With count 10, frame_0009.png stays, since this render writes that name itself, while
    // frame_0010.png and later ones go.
    constexpr std::string_view kPrefix = "frame_", kSuffix = ".png";
    constexpr std::size_t kMinDigits = 4;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        const std::string name = entry.path().filename().string();
        // The length test comes first: it guarantees that prefix and suffix do not overlap and
        // that at least four characters lie between them, so the compare and substr offsets below
        // are in range.
        if (name.size() < kPrefix.size() + kMinDigits + kSuffix.size() || name.rfind(kPrefix, 0) != 0 ||
            name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
            continue;
        const std::string digits = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
        int index = 0;
        // Checking for digits before parsing rules out signs and other text, so frame_-001.png is
        // left alone. So is a number parseInt refuses.
        if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }) ||
            !parseInt(digits, index) || index < count)
            continue;
        std::error_code status;
        // A directory with a matching name is kept. For a symbolic link, remove deletes the link
        // and not the file it points to.
        if (!entry.is_regular_file(status) && !entry.is_symlink(status)) continue;
        if (!std::filesystem::remove(entry.path(), status)) {
            why = "cannot remove " + name + " of an earlier render";
            return false;
        }
    }
    return true;
}

}  // namespace

int runRender(const std::vector<std::string>& args) {
    Job job;
    job.command = "render";
    job.out = "out";
    std::vector<std::string> positional;
    if (!parseArguments(job, args, positional)) return kExitUsage;
    if (positional.size() > 1) return fail(kExitUsage, "render", "more than one THEME given");
    if (!positional.empty()) job.input = positional.front();

    // Rules that involve two options are checked here, after parsing, because the options may come
    // in any order.
    const auto given = [&job](const char* option) { return job.values.count(option) > 0; };
    const bool writeFrames = !given("--no-frames");
    if (!writeFrames && !given("--gif") && !given("--apng") && !given("--contact-sheet"))
        return fail(kExitUsage, "render --no-frames",
                    "nothing to write: give --gif, --apng or --contact-sheet");
    if (given("--every") && !given("--contact-sheet"))
        return fail(kExitUsage, "render --every",
                    "only the contact sheet takes every Nth frame: give --contact-sheet");
    // With --no-frames the output folder is neither created nor cleared, so frames of an earlier
    // render stay in it.
    if (writeFrames) {
        std::error_code error;
        std::filesystem::create_directories(job.out, error);
        if (error || !std::filesystem::is_directory(job.out, error)) {
            return fail(kExitFailed, "render --out " + job.out, "cannot create the directory");
        }
        std::string why;
        if (!removeLaterFrames(job.out, job.frames, why))
            return fail(kExitFailed, "render --out " + job.out, why);
    }
    // From here on each way out resets the director first, except when there is no view.
    eng::GLView* view = startHeadless(job);
    if (!view) return kExitFailed;
    eng::Director* director = eng::Director::getInstance();
    // An option such as --particle can supply its own scene builder; otherwise the scene comes
    // from the theme.
    eng::Scene* scene = job.buildScene ? job.buildScene(job) : createThemeScene(job);
    if (!scene) {
        director->reset();
        return kExitFailed;
    }
    director->runWithScene(scene);

    const float step = static_cast<float>(1.0 / job.fps);
    // A progress line only for a person watching a terminal; logs and pipes get none.
    const bool progress = !job.quiet && isatty(STDERR_FILENO);
    std::vector<uint8_t> rgba;
    for (int frame = 0; frame < job.frames; ++frame) {
        // Computed from the frame number instead of summed up, so rounding errors do not build up
        // over a long render.
        double time = frame / job.fps;
        // These hooks run before the step, so what they change can still show in this frame.
        for (const auto& hook : job.beforeFrame) {
            if (!hook(job, frame, time)) {
                director->reset();
                return kExitFailed;
            }
        }
        // Frame 0 shows the scene before any time has passed. At 30 frames a second, frame 3
        // follows three steps of 1/30 s and shows 0.1 s.
        director->stepFrame(frame == 0 ? 0.0f : step);
        char name[32];
        std::snprintf(name, sizeof name, "frame_%04d.png", frame);
        std::string path = (std::filesystem::path(job.out) / name).string();
        std::string why;
        // The same buffer is refilled for each frame, so a hook has to use or copy the pixels
        // during its call.
        if (!view->readPixels(rgba)) why = "cannot read the frame back";
        if (!why.empty() || (writeFrames && !writePixels(job, rgba, path, why))) {
            // Ends the progress line, which has no newline of its own, so the error message starts
            // on a fresh one.
            if (progress) std::fputc('\n', stderr);
            director->reset();
            return fail(kExitFailed, "render " + path, why);
        }
        for (const auto& hook : job.afterFrame) {
            if (!hook(job, frame, rgba)) {
                director->reset();
                return kExitFailed;
            }
        }
        if (progress) {
            // The carriage return makes each count overwrite the one before.
            std::fprintf(stderr, "\rthemecore: frame %d of %d", frame + 1, job.frames);
            std::fflush(stderr);
        }
    }
    if (progress) std::fputc('\n', stderr);
    // Outputs that need the whole run, such as the GIF's ending or the contact sheet, are
    // completed here; a failed frame returns before this point.
    for (const auto& hook : job.afterLastFrame) {
        if (!hook(job)) {
            director->reset();
            return kExitFailed;
        }
    }
    director->reset();
    if (!job.quiet && writeFrames)
        std::printf("themecore: wrote %d frames to %s\n", job.frames, job.out.c_str());
    return strictStatus(job, kExitDone);
}

}  // namespace themecore
