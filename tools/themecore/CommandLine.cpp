/*
 * Turns a command's arguments into a filled job and offers the helpers that start the engine and
 * save its pixels. Options live in one shared table that static initialisers fill before main;
 * parseArguments looks each name up there and lets the entry's own apply function check the text
 * and store it in the job. startTool has to run before pictures or fonts are needed, and
 * startHeadless before writeFrame, which reads the view back and hands the bytes to writePixels.
 * The parsers and writers report failure by returning false, leaving the printing to
 * parseArguments, startHeadless or the caller.
 */
#include "tools/themecore/CommandLine.h"

#include "core/theme/QMDirectory.h"
#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Fonts.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Image.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace themecore {

namespace {
// Applies to each side separately, so the largest frame takes 8192 * 8192 * 4 = 268435456 bytes.
// The error text of --size repeats the number and has to change with it.
constexpr int kMaxFrameSide = 8192;

// Compares whole words, so a command never matches a part of a longer one. With "render shot" and
// "shot", the first pass compares characters 0 to 5, the second starts at 7 and matches. An empty
// list matches only an empty command.
bool namesCommand(const std::string& commands, const std::string& command) {
    std::size_t start = 0;
    while (start <= commands.size()) {
        std::size_t end = commands.find(' ', start);
        if (end == std::string::npos) end = commands.size();
        if (commands.compare(start, end - start, command) == 0) return true;
        start = end + 1;
    }
    return false;
}

// The table is created on first use: registrations run during static initialisation, whose order
// between source files is not fixed, and a plain global might not exist yet when the first one
// arrives.
std::vector<OptionSpec>& optionTable() {
    static std::vector<OptionSpec> table;
    return table;
}

// The options every frame-producing command understands.
const bool kCommonOptionsRegistered = [] {
    registerOption({"", "--size", "WxH", "frame size in pixels (default 1080x1920)",
                    [](Job& job, const std::string& value, std::string& why) {
                        if (parseSize(value, job.width, job.height)) return true;
                        why = "expected WIDTHxHEIGHT between 1 and 8192, got '" + value + "'";
                        return false;
                    }});
    registerOption({"render shot", "--out", "PATH",
                    "output: a directory for render (default out), a .png/.jpg file for shot",
                    [](Job& job, const std::string& value, std::string& why) {
                        if (value.empty()) {
                            why = "empty output path";
                            return false;
                        }
                        job.out = value;
                        return true;
                    }});
    registerOption({"render", "--frames", "N", "number of frames (default 60)",
                    [](Job& job, const std::string& value, std::string& why) {
                        // parseInt stores the number before the range is checked, so a refused 0
                        // is already in the job. A job whose option was refused must not be run.
                        if (parseInt(value, job.frames) && job.frames >= 1) return true;
                        why = "expected a whole number of at least 1, got '" + value + "'";
                        return false;
                    }});
    registerOption({"render", "--fps", "F", "frames per second of scene time (default 30)",
                    [](Job& job, const std::string& value, std::string& why) {
                        if (parseDouble(value, job.fps) && job.fps > 0 && job.fps <= 1000) return true;
                        why = "expected a number above 0 and at most 1000, got '" + value + "'";
                        return false;
                    }});
    // Read by main before any command runs; here so that the commands accept it.
    registerOption({"", "--verbose", "",
                    "also print the engine's debug and info lines (default: warnings only)",
                    [](Job&, const std::string&, std::string&) { return true; }});
    // lint reads its own arguments; these lines are its help.
    registerOption({"lint", "--json", "",
                    "print the findings as a JSON array of {file, line, severity, message}",
                    [](Job&, const std::string&, std::string&) { return true; }});
    // The general --verbose entry has an empty command and is withheld from lint, so lint's help
    // needs this entry of its own.
    registerOption({"lint", "--verbose", "", "accepted as by the other commands",
                    [](Job&, const std::string&, std::string&) { return true; }});
    registerOption({"render", "--png-level", "0-9",
                    "zlib level of the PNG pictures written (default 1: fast; 9: smallest files)",
                    [](Job& job, const std::string& value, std::string& why) {
                        if (parseInt(value, job.pngLevel) && job.pngLevel >= eng::kMinPngLevel &&
                            job.pngLevel <= eng::kMaxPngLevel)
                            return true;
                        why = "expected a whole number from 0 to 9, got '" + value + "'";
                        return false;
                    }});
    registerOption({"render", "--quiet", "", "print nothing on success, and no progress line",
                    [](Job& job, const std::string&, std::string&) {
                        job.quiet = true;
                        return true;
                    }});
    return true;
}();
}  // namespace

// Adding an entry may move the whole table and invalidate the pointers optionsFor and findOption
// gave out, so registration has to be over before options are looked up.
void registerOption(OptionSpec spec) {
    optionTable().push_back(std::move(spec));
}

// The pointers refer into the shared table, in registration order, and are not owned by the
// caller.
std::vector<const OptionSpec*> optionsFor(const std::string& command) {
    (void)kCommonOptionsRegistered;
    std::vector<const OptionSpec*> result;
    for (const OptionSpec& spec : optionTable()) {
        // Options without a command belong to the commands that draw frames, not to lint.
        if ((spec.command.empty() && command != "lint") || namesCommand(spec.command, command))
            result.push_back(&spec);
    }
    return result;
}

// Anything not starting with two dashes is positional, including "-" and "-x"; positionals are
// appended to what the vector already holds. Parsing stops at the first error, with the options
// before it already applied to the job.
bool parseArguments(Job& job, const std::vector<std::string>& args, std::vector<std::string>& positional) {
    std::vector<const OptionSpec*> options = optionsFor(job.command);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            positional.push_back(arg);
            continue;
        }
        std::string name = arg, value;
        bool inlineValue = false;
        // Only the first equals sign splits, so "--out=a=b.png" gives the value "a=b.png". The
        // flag inlineValue tells "--out=" (an empty value, left to the handler to judge) from
        // "--out", which takes the next argument.
        if (std::size_t equals = arg.find('='); equals != std::string::npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
            inlineValue = true;
        }
        const OptionSpec* spec = nullptr;
        for (const OptionSpec* candidate : options) {
            // Names should be unique within a command: of two equal ones this loop keeps the last
            // registered, while findOption returns the first.
            if (candidate->name == name) spec = candidate;
        }
        if (!spec) {
            fail(kExitUsage, job.command, "unknown option '" + name + "' (see themecore --help)");
            return false;
        }
        if (spec->valueName.empty()) {
            if (inlineValue) {
                fail(kExitUsage, job.command, "option " + name + " takes no value");
                return false;
            }
        } else if (!inlineValue) {
            if (i + 1 >= args.size()) {
                fail(kExitUsage, job.command, "option " + name + " needs a value " + spec->valueName);
                return false;
            }
            // The next argument is taken whatever it looks like, so "--frames --quiet" offers
            // "--quiet" as the number and is refused. The increment keeps the value from being
            // read again as an argument.
            value = args[++i];
        }
        std::string why;
        if (!applyOption(job, *spec, value, why)) {
            fail(kExitUsage, job.command + " " + name, why);
            return false;
        }
    }
    return true;
}

bool applyOption(Job& job, const OptionSpec& spec, const std::string& value, std::string& why) {
    if (!spec.apply(job, value, why)) return false;
    // Recorded only once the handler has accepted the value; a repeated option overwrites the
    // earlier text. Flags given on the command line are stored with an empty value, so test for
    // the key, not the text.
    job.values[spec.name] = value;
    return true;
}

const OptionSpec* findOption(const std::string& command, const std::string& name) {
    for (const OptionSpec* spec : optionsFor(command)) {
        if (spec->name == name) return spec;
    }
    return nullptr;
}

int fail(int status, const std::string& what, const std::string& why) {
    std::fprintf(stderr, "themecore: %s: %s\n", what.c_str(), why.c_str());
    return status;
}

std::string optionHelp(const std::string& command) {
    std::string text;
    for (const OptionSpec* spec : optionsFor(command)) {
        std::string left = "  " + spec->name + (spec->valueName.empty() ? "" : " " + spec->valueName);
        // Pads the left column to 26 characters so the help texts line up; a longer name and value
        // are kept whole and push their help to the right.
        if (left.size() < 26) left.resize(26, ' ');
        text += left + " " + spec->help + "\n";
    }
    return text;
}

bool parseInt(const std::string& text, int& value) {
    int parsed = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // from_chars stops at the first character it cannot use, so the end check refuses "12px".
    // Overflow, a leading space and a plus sign are refused too, and value stays untouched.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return false;
    value = parsed;
    return true;
}

bool parseDouble(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtod reports overflow only through errno and never clears it, so an old error would
    // otherwise refuse a good number. It also accepts "inf" and "nan", which the finite check
    // below turns away.
    errno = 0;
    double parsed = std::strtod(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

bool parseSize(const std::string& text, int& width, int& height) {
    std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    // Splitting at the first x makes "1080x1920x2" fail, as "1920x2" is no whole number. The
    // locals ensure that width and height change together or not at all.
    if (!parseInt(text.substr(0, x), w) || !parseInt(text.substr(x + 1), h)) return false;
    if (w < 1 || h < 1 || w > kMaxFrameSide || h > kMaxFrameSide) return false;
    width = w;
    height = h;
    return true;
}

eng::GLView* startHeadless(const Job& job) {
    eng::Director* director = eng::Director::getInstance();
    director->reset();
    eng::GLView* view = director->getOpenGLView();
    // A view the director still holds after the reset is resized to the new job instead of a
    // second one being created.
    if (view) {
        view->setFrameSize(static_cast<float>(job.width), static_cast<float>(job.height));
    } else {
        view = eng::GLView::createHeadless(job.width, job.height);
        if (!view) {
            fail(kExitFailed, job.command, "cannot create a headless GL context (EGL surfaceless platform)");
            return nullptr;
        }
    }
    director->setOpenGLView(view);
    return view;
}

bool writeFrame(eng::GLView* view, const std::string& path, int pngLevel, std::string& why) {
    std::vector<uint8_t> rgba;
    if (!view->readPixels(rgba)) {
        why = "cannot read the frame back";
        return false;
    }
    const eng::Size& size = view->getFrameSize();
    // This job only carries the size and PNG level to writePixels; the size comes from the view,
    // so it matches the pixels just read.
    Job job;
    job.width = static_cast<int>(size.width);
    job.height = static_cast<int>(size.height);
    job.pngLevel = pngLevel;
    return writePixels(job, rgba, path, why);
}

bool writePixels(const Job& job, const std::vector<uint8_t>& rgba, const std::string& path,
                 std::string& why) {
    // saveOpaque gets a bare pointer without a length, so the size must be proven here: 1080x1920
    // needs exactly 8294400 bytes. The casts keep the product from being computed in int.
    if (rgba.size() != std::size_t(job.width) * std::size_t(job.height) * 4) {
        why = "frame has an unexpected size";
        return false;
    }
    // The frame is drawn over opaque black: its colour is the picture, alpha is left out.
    if (!eng::Image::saveOpaque(path, rgba.data(), job.width, job.height, job.pngLevel)) {
        why = "cannot write the picture";
        return false;
    }
    return true;
}

std::string absolutePath(const std::string& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // If the working directory cannot be resolved, the path comes back as given. Dots are
    // collapsed by text alone, without following symbolic links.
    return error ? path : absolute.lexically_normal().string();
}

void startTool(const char* argv0, const std::vector<std::string>& args) {
    std::error_code error;
    const std::filesystem::path beside = std::filesystem::absolute(argv0, error).parent_path() / "assets";
    // In the build tree "assets" beside the tool is the picture generator's own build folder:
    // only a folder holding the "lwp" pictures is an asset root.
    const bool packaged = !error && std::filesystem::is_directory(beside / "lwp", error);
    eng::FileUtils::getInstance().setAssetRoot(packaged ? beside.string() : std::string(THEMECORE_ASSET_DIR));

    // The link leads to the real executable however it was started. Two steps up from
    // /usr/bin/themecore is /usr, giving /usr/share/themecore/fontconfig/fonts.conf. Each
    // filesystem call overwrites error, so it has to be tested before the next one.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path fonts =
        exe.parent_path().parent_path() / "share" / "themecore" / "fontconfig" / "fonts.conf";
    const bool installed = !error && std::filesystem::is_regular_file(fonts, error);
    eng::Fonts::getInstance().useConfiguration(installed ? fonts.string()
                                                         : std::string(THEMECORE_FONT_CONFIG));

    // The engine's debug and info lines drown the tool's own output, and most themes have no DIY
    // sub-themes: --verbose brings both back.
    const bool verbose = std::find(args.begin(), args.end(), "--verbose") != args.end();
    // The raw arguments are searched because no command has parsed them yet, which is why the
    // handlers of --verbose in the table have nothing to do.
    eng::setLogLevel(verbose ? eng::LogLevel::Debug : eng::LogLevel::Warning);
    QM::setReportMissingDirectories(verbose);
}

}  // namespace themecore
