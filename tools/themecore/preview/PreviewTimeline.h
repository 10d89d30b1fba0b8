#pragma once
// The scene of the live preview, on the render thread. It is built as `render` builds it and
// stepped exactly as `render` steps it (frame 0 without time, then steps of 1/30 s, the option
// hooks before each), so frame k here is `render`'s frame k with the same options. Seeking
// rebuilds the scene and steps it from frame 0 again; a reload after an edit does the same at
// the frame shown. Touches from the page reach the scene before the next step through the path
// of `render --touch`; while recording they are kept as a touch script that every rebuild
// replays, so that `render --touch` with the recording gives the frames shown here.
#include "tools/themecore/CommandLine.h"
#include "tools/themecore/ThemeLinter.h"
#include "tools/themecore/preview/PreviewChannel.h"

#include "engine/base/Log.h"
#include "engine/input/TouchScript.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace eng {
class GLView;
}

namespace themecore {

class PreviewTimeline {
  public:
    static constexpr double kFps = 30;
    // Seeks beyond this are refused: stepping there would keep the preview busy for minutes.
    static constexpr double kMaxSeekSeconds = 600;
    static constexpr int kMaxTouches = 10;
    // The options of `render` the page may change, in the order a replaying command line names them.
    static constexpr const char* kSceneOptions[] = {"--size", "--lock-type", "--time", "--battery"};

    // What a build left to show the author: the error lines logged while it was built and
    // stepped (paths relative to the theme), and the theme's lint findings.
    struct Report {
        unsigned long generation = 0;
        bool built = false;
        std::vector<std::string> errors;
        std::vector<LintFinding> lint;
    };

    // THEME as on the command line ("" for the embedded default); captures the engine's log
    // lines while it lives.
    explicit PreviewTimeline(std::string input);
    ~PreviewTimeline();
    PreviewTimeline(const PreviewTimeline&) = delete;
    PreviewTimeline& operator=(const PreviewTimeline&) = delete;

    // The theme directory watched and linted; "" when there is none.
    const std::string& themeRoot() const { return root_; }
    const std::string& input() const { return input_; }

    // --- Options: those of `render` (--size, --lock-type, --time, --battery) ------------------
    // Replaces the given ones (an empty value drops one); false with why, and nothing changed,
    // for a bad value. Takes effect with the next rebuild.
    bool setOptions(const std::vector<std::pair<std::string, std::string>>& options, std::string& why);
    const std::map<std::string, std::string>& options() const { return options_; }
    int width() const { return job_.width; }
    int height() const { return job_.height; }

    // --- Timeline ---------------------------------------------------------------------------
    // Builds the scene afresh (false: it did not build; the report says why), to reach `frame`
    // through advance(). With lint, the theme is linted again (an edit).
    bool rebuild(long frame, bool lint);
    bool isSeeking() const { return built_ && next_ <= target_; }
    double seekProgress() const;
    // Takes up to maxSteps of the steps a rebuild still owes; true once the frame is reached.
    bool advance(int maxSteps);
    // One step on; touches waiting are delivered first. True when the picture changed.
    bool step();
    // The frame shown (-1 before frame 0 is stepped) and its scene time.
    long frame() const { return next_ - 1; }
    // Where the timeline stands: the frame shown, or the one a rebuild is on its way to (also
    // when that build failed), which a reload returns to.
    long position() const { return built_ && !isSeeking() ? frame() : target_; }
    double time() const { return frame() < 0 ? 0 : frame() / kFps; }
    bool isBuilt() const { return built_; }
    const Report& report() const { return report_; }
    // The frame's pixels (RGBA, top row first).
    bool readPixels(std::vector<uint8_t>& rgba) const;

    // --- Touches ----------------------------------------------------------------------------
    // Queued for the next step; a touch that does not fit (a move of a touch not down, an 11th
    // finger) is dropped there with one log line.
    void addTouches(const std::vector<PreviewTouch>& touches);
    // Starting a recording rebuilds the scene at the frame shown, without the touches so far,
    // as `render --touch` would play it; stopping keeps the recording.
    void setRecording(bool on);
    bool isRecording() const { return recording_; }
    std::size_t recordedEvents() const { return track_.size(); }
    // Changes whenever the recording does.
    unsigned long recordingVersion() const { return recordingVersion_; }
    std::string touchScript() const;
    // The render command line that plays the recording (FILE for the script).
    std::string replayCommand(const std::string& scriptFile) const;

  private:
    struct Recorded {
        long frame;
        eng::TouchScript::Event event;
    };
    bool makeJob(const std::map<std::string, std::string>& options, Job& job, std::string& why) const;
    bool stepFrame(bool onDemand);
    void deliver(std::vector<eng::TouchScript::Event>& events, double time);
    bool accept(const PreviewTouch& touch, eng::TouchScript::Event& event);
    void capture(eng::LogLevel level, std::string_view tag, std::string_view message);

    std::string input_;
    std::string root_;
    std::map<std::string, std::string> options_;
    Job job_;
    eng::GLView* view_ = nullptr;
    bool built_ = false;
    long next_ = 0;     // the frame the next step draws
    long target_ = -1;  // the frame a rebuild steps to
    Report report_;
    std::vector<PreviewTouch> pending_;
    std::set<int> down_;
    bool recording_ = false;
    std::vector<Recorded> track_;
    unsigned long recordingVersion_ = 0;

    // Log lines come from the render thread only, but the sink is global: guarded anyway.
    std::mutex logMutex_;
    std::vector<std::string> captured_;
    bool muted_ = false;
};

}  // namespace themecore
