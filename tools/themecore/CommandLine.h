#pragma once
// What the themecore commands share: the job a command runs (frames, size, output), the
// table of options each command accepts — to which the sources of later features add their
// own options (a particle file, a touch script, a clock) without touching the commands — and
// the tool's error line "themecore: what failed: why".
#include "engine/platform/PngSettings.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {
class GLView;
class Scene;
}  // namespace eng

namespace themecore {

// Exit status of every command.
constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

struct Job {
    std::string command;
    // THEME or PICTURE; "" for the embedded default.
    std::string input;
    int frames = 60;
    double fps = 30;
    int width = 1080;
    int height = 1920;
    std::string out;  // render: a directory ("out" by default); shot: a file
    bool quiet = false;
    // zlib's level for the PNG pictures the command writes (see engine/platform/PngSettings.h).
    int pngLevel = eng::kFramePngLevel;
    // Raw values of options that features read for themselves ("--time" → its text).
    std::map<std::string, std::string> values;
    // Replaces what the command shows (a particle file, one label); unset: its own scene.
    // Returns nullptr after printing its own error line.
    std::function<eng::Scene*(const Job&)> buildScene;
    // Runs before frame k is drawn, with the time the frame shows (touch scripts feed
    // touches here); false stops the job as failed after printing an error line.
    std::vector<std::function<bool(const Job&, int frame, double time)>> beforeFrame;
    // Runs after frame k is drawn, with its pixels (RGBA, top row first): animated previews
    // collect frames here. False stops the job as failed after printing an error line.
    std::vector<std::function<bool(const Job&, int frame, const std::vector<uint8_t>& rgba)>> afterFrame;
    // Runs once after the last frame (previews are finished and moved into place); false: the
    // job failed after printing an error line.
    std::vector<std::function<bool(const Job&)>> afterLastFrame;
};

struct OptionSpec {
    // "render", "render preview" (the commands, separated by spaces), or "" for every command
    // that draws frames (render, shot, preview).
    std::string command;
    std::string name;       // "--frames"
    std::string valueName;  // "N"; empty for a flag
    std::string help;
    // False with why for a bad value: the command stops with a usage error.
    std::function<bool(Job& job, const std::string& value, std::string& why)> apply;
};

// Option tables are filled by static registration in each feature's source file, e.g.
//   const bool kRegistered = [] {
//       registerOption({"render", "--touch", "SCRIPT", "touches to play", [](Job& job, ...) {...}});
//       return true;
//   }();
// The tool links its sources as objects, so such a registration is never dropped.
void registerOption(OptionSpec spec);
std::vector<const OptionSpec*> optionsFor(const std::string& command);

// Fills job from the arguments after the command name; on a usage error prints the line and
// returns false. Positional arguments are collected in order.
bool parseArguments(Job& job, const std::vector<std::string>& args, std::vector<std::string>& positional);
// One option applied as parseArguments applies it, with no line printed: false with why for a
// bad value (a program that takes options from elsewhere than its command line).
bool applyOption(Job& job, const OptionSpec& spec, const std::string& value, std::string& why);
const OptionSpec* findOption(const std::string& command, const std::string& name);

// "themecore: what: why" on stderr, and the status to return.
int fail(int status, const std::string& what, const std::string& why);
// The option lines of a command for --help.
std::string optionHelp(const std::string& command);

bool parseSize(const std::string& text, int& width, int& height);
bool parseInt(const std::string& text, int& value);
bool parseDouble(const std::string& text, double& value);

// A headless GL view of the job's size handed to the director, whose state is reset.
// nullptr after an error line.
eng::GLView* startHeadless(const Job& job);
// The director's current frame written as PNG (at zlib's pngLevel) or JPEG, by the path's extension.
bool writeFrame(eng::GLView* view, const std::string& path, int pngLevel, std::string& why);
// Frame pixels of the job's size (RGBA, top row first) written as PNG or JPEG.
bool writePixels(const Job& job, const std::vector<uint8_t>& rgba, const std::string& path, std::string& why);
// What every program of the tool does first: the packaged pictures (the "assets" folder beside
// the program started as argv0 when it holds them, else those drawn into the build tree), the
// faces of the font configuration shipped beside the installed tool (else the build tree's)
// instead of whatever a machine has installed, and the engine's log: warnings and errors only,
// and no line for DIY folders a theme does not have, unless args hold --verbose.
void startTool(const char* argv0, const std::vector<std::string>& args);
// Makes a relative path absolute against the working directory, as the user meant it.
std::string absolutePath(const std::string& path);

}  // namespace themecore
