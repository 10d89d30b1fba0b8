/*
 * Keeps one scene and its frame counter, and reaches an earlier frame by building the scene anew
 * and stepping to it. rebuild() sets next_ to 0 and target_ to the frame wanted; advance() then
 * pays off the steps, and step() goes on from there. Both go through stepFrame(), which replays
 * track_ up to target_ and takes the page's pending_ touches only after it. Engine warnings and
 * errors gather in captured_ by way of the log sink and move into report_ after each build or run
 * of steps.
 */
#include "tools/themecore/preview/PreviewTimeline.h"

#include "engine/Director.h"
#include "engine/TimeOfDay.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "tools/themecore/ThemeScene.h"
#include "tools/themecore/preview/PreviewLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace themecore {

namespace {

// Touch positions are kept as the fractions a touch script holds, at the precision it is
// written with, so that a replay delivers the very same points.
constexpr double kFractionScale = 1e5;
constexpr std::size_t kMaxCapturedLines = 200;
// Touches beyond this still reach the scene but are no longer recorded.
constexpr std::size_t kMaxRecordedEvents = 100000;

// Which touches are down once the event is delivered.
void noteDown(std::set<int>& down, const eng::TouchScript::Event& event) {
    if (event.action == eng::TouchScript::Action::Down) {
        down.insert(event.id);
    } else if (event.action != eng::TouchScript::Action::Move) {
        down.erase(event.id);
    }
}

// 100 px of 720 are 0.138888..., kept as 0.13889; touchScript() prints five decimals as well, so
// nothing is lost in the file. Points outside the picture land on its edge.
float fraction(float pixels, int side) {
    const double f = std::clamp(static_cast<double>(pixels) / side, 0.0, 1.0);
    return static_cast<float>(std::round(f * kFractionScale) / kFractionScale);
}

// A theme path in a message reads relative to the theme, as lint names files.
std::string relativeToRoot(std::string message, const std::string& root) {
    if (root.empty()) return message;
    const std::string prefix = root + "/";
    for (std::size_t at = message.find(prefix); at != std::string::npos; at = message.find(prefix, at)) {
        // With root /t/a, "/t/a//x.xml: bad" becomes "x.xml: bad": surplus slashes go too, lest
        // the rest look like an absolute path.
        std::size_t end = at + prefix.size();
        while (end < message.size() && message[end] == '/') ++end;
        message.erase(at, end - at);
    }
    return message;
}

}  // namespace

PreviewTimeline::PreviewTimeline(std::string input) : input_(std::move(input)) {
    root_ = input_.empty() ? defaultThemeRoot() : absolutePath(input_);
    if (!root_.empty()) root_ = eng::FileUtils::normalizePath(root_);
    std::string why;
    // With no options set yet this gives the job its defaults, so width() and height() can be
    // asked before the first rebuild.
    makeJob(options_, job_, why);
    eng::setLogSink([this](eng::LogLevel level, std::string_view tag, std::string_view message) {
        capture(level, tag, message);
    });
}

PreviewTimeline::~PreviewTimeline() {
    // Goes first: the sink holds this object, and the calls below may still log.
    eng::setLogSink(nullptr);
    eng::Director::getInstance()->reset();
    eng::TimeOfDay::useDeviceClock();
}

void PreviewTimeline::capture(eng::LogLevel level, std::string_view tag, std::string_view message) {
    std::lock_guard lock(logMutex_);
    if (muted_) return;
    // The terminal keeps getting what it would without the preview.
    static constexpr const char* kLevels = "DIWE";
    // The letter is picked by the level's number, so kLevels must follow the order of LogLevel.
    // Lines below Warning go to the terminal only.
    std::fprintf(stderr, "%c/%.*s: %.*s\n", kLevels[static_cast<int>(level)], static_cast<int>(tag.size()),
                 tag.data(), static_cast<int>(message.size()), message.data());
    if (level >= eng::LogLevel::Warning && captured_.size() < kMaxCapturedLines) {
        captured_.push_back(relativeToRoot(std::string(message), root_));
    }
}

bool PreviewTimeline::makeJob(const std::map<std::string, std::string>& options, Job& job,
                              std::string& why) const {
    // Starting from an empty Job lets a dropped option fall back to its default. On failure the
    // job is left partly filled.
    job = Job{};
    job.command = "preview";
    job.input = input_;
    for (const char* name : kSceneOptions) {
        auto it = options.find(name);
        if (it == options.end()) continue;
        const OptionSpec* spec = findOption(job.command, name);
        if (!spec || !applyOption(job, *spec, it->second, why)) {
            why = std::string(name) + ": " + why;
            return false;
        }
    }
    return true;
}

bool PreviewTimeline::setOptions(const std::vector<std::pair<std::string, std::string>>& options,
                                 std::string& why) {
    std::map<std::string, std::string> next = options_;
    for (const auto& [name, value] : options) {
        if (std::find(std::begin(kSceneOptions), std::end(kSceneOptions), name) == std::end(kSceneOptions)) {
            why = "unknown option " + name;
            return false;
        }
        if (value.empty()) {
            next.erase(name);
        } else {
            next[name] = value;
        }
    }
    // Tried on a scratch job: job_ must go on describing the running scene until the next rebuild,
    // because accept() scales touches by its size.
    Job checked;
    if (!makeJob(next, checked, why)) return false;
    options_ = std::move(next);
    return true;
}

bool PreviewTimeline::rebuild(long frame, bool lint) {
    eng::Director* director = eng::Director::getInstance();
    // Without lint the old findings are carried over, so a seek does not empty the page's list.
    report_ = Report{report_.generation + 1, false, {}, lint ? std::vector<LintFinding>{} : report_.lint};
    {
        std::lock_guard lock(logMutex_);
        captured_.clear();
    }
    pending_.clear();
    down_.clear();
    // A recording goes on from the frame sought: what came after it is played no more, and a
    // finger it left down is lifted as the timeline goes on.
    if (recording_) {
        std::set<int> down;
        std::vector<Recorded> kept;
        for (const Recorded& recorded : track_) {
            // Stopping here is right because track_ is in frame order: events are appended as
            // frames are stepped.
            if (recorded.frame > frame) break;
            kept.push_back(recorded);
            noteDown(down, recorded.event);
        }
        if (kept.size() != track_.size()) ++recordingVersion_;
        track_ = std::move(kept);
        // With a finger down at frame 10 and up at 40, a seek to 20 keeps the down alone and
        // queues a cancel. It waits until frame 21, when the replay has put the finger back into
        // down_ and accept() lets it through; it is then recorded like the page's touches.
        for (int id : down) pending_.push_back({PreviewTouch::Action::Cancel, id, {}});
    }
    std::string why;
    if (!makeJob(options_, job_, why)) report_.errors.push_back(why);
    // The clock is shared by the engine: without --time the new scene must not inherit a time set
    // for an earlier one.
    if (job_.values.count("--time") == 0) eng::TimeOfDay::useDeviceClock();
    // While built_ is false isSeeking() is false too, so a failed build owes no steps; target_
    // still keeps the frame for position() and the next reload.
    built_ = false;
    next_ = 0;
    target_ = std::max(0L, frame);
    view_ = startHeadless(job_);
    eng::Scene* scene = view_ ? createThemeScene(job_, &why) : nullptr;
    if (scene) {
        director->runWithScene(scene);
        built_ = true;
    } else {
        director->reset();
        report_.errors.push_back("the theme did not build: " +
                                 (view_ ? why : std::string("no headless GL context")));
    }
    if (lint && !root_.empty()) {
        {
            std::lock_guard lock(logMutex_);
            // What is logged during the lint run is dropped, so that it does not show up as build
            // errors beside the findings.
            muted_ = true;
        }
        report_.lint = ThemeLinter(root_).run();
        std::lock_guard lock(logMutex_);
        muted_ = false;
    }
    report_.built = built_;
    {
        std::lock_guard lock(logMutex_);
        // Put in front, so the logged causes are read before the line saying that the build
        // failed.
        report_.errors.insert(report_.errors.begin(), captured_.begin(), captured_.end());
        captured_.clear();
    }
    return built_;
}

double PreviewTimeline::seekProgress() const {
    // Reaching frame 99 takes 100 steps, frame 0 included, so next_ = 50 is 0.5.
    return target_ <= 0 ? 1.0 : std::min(1.0, static_cast<double>(next_) / (target_ + 1));
}

bool PreviewTimeline::advance(int maxSteps) {
    for (int i = 0; i < maxSteps && isSeeking(); ++i) stepFrame(false);
    std::lock_guard lock(logMutex_);
    report_.errors.insert(report_.errors.end(), captured_.begin(), captured_.end());
    captured_.clear();
    return !isSeeking();
}

bool PreviewTimeline::step() {
    if (!built_ || isSeeking()) return false;
    const bool drawn = stepFrame(true);
    std::lock_guard lock(logMutex_);
    report_.errors.insert(report_.errors.end(), captured_.begin(), captured_.end());
    captured_.clear();
    return drawn;
}

bool PreviewTimeline::stepFrame(bool onDemand) {
    eng::Director* director = eng::Director::getInstance();
    const long frame = next_;
    const double time = frame / kFps;
    for (const auto& hook : job_.beforeFrame) hook(job_, frame, time);
    // As `render --touch` does: the scene enters before the touches of frame 0 could arrive.
    if (recording_ && frame == 0 && !director->getRunningScene()) director->stepFrame(0);
    std::vector<eng::TouchScript::Event> events;
    // Up to the target the frames are made again from the recording alone; touches the page sends
    // meanwhile stay in pending_ until the frame after it.
    if (frame <= target_) {
        for (const Recorded& recorded : track_) {
            if (recorded.frame != frame) continue;
            events.push_back(recorded.event);
            // The replayed fingers are down again, for the page's next moves of them.
            noteDown(down_, recorded.event);
        }
    } else {
        for (const PreviewTouch& touch : pending_) {
            eng::TouchScript::Event event;
            // Judged in the order sent, so a down and a move of one finger in the same batch can
            // both pass.
            if (!accept(touch, event)) continue;
            event.time = time;
            events.push_back(event);
            if (recording_ && track_.size() < kMaxRecordedEvents) {
                track_.push_back({frame, event});
                ++recordingVersion_;
            }
        }
        pending_.clear();
    }
    if (!events.empty()) deliver(events, time);
    const float dt = frame == 0 ? 0.0f : static_cast<float>(1.0 / kFps);
    bool drawn = true;
    if (onDemand) {
        drawn = director->stepFrameOnDemand(dt);
    } else {
        director->stepFrame(dt);
    }
    ++next_;
    return drawn;
}

void PreviewTimeline::deliver(std::vector<eng::TouchScript::Event>& events, double time) {
    eng::RefPtr<eng::TouchScript> script = eng::TouchScript::createWithEvents(std::move(events));
    script->deliverUntil(time);
}

// Keeps down_ in step with what the scene is told: a refused touch changes nothing, and an up or
// cancel frees its place among the kMaxTouches. Pixels become fractions of the current job's size.
bool PreviewTimeline::accept(const PreviewTouch& touch, eng::TouchScript::Event& event) {
    const bool isDown = down_.count(touch.id) != 0;
    if (touch.action == PreviewTouch::Action::Down) {
        if (isDown) {
            logOnce("touch-down-twice", "ignored a touch going down that is down already");
            return false;
        }
        if (static_cast<int>(down_.size()) >= kMaxTouches) {
            logOnce("touch-too-many", "ignored a touch beyond " + std::to_string(kMaxTouches) + " at once");
            return false;
        }
        down_.insert(touch.id);
    } else {
        if (!isDown) {
            logOnce("touch-unknown-id", "ignored a touch event for a touch that is not down");
            return false;
        }
        if (touch.action != PreviewTouch::Action::Move) down_.erase(touch.id);
    }
    event.action = touch.action;
    event.id = touch.id;
    event.position = {fraction(touch.position.x, job_.width), fraction(touch.position.y, job_.height)};
    return true;
}

void PreviewTimeline::addTouches(const std::vector<PreviewTouch>& touches) {
    pending_.insert(pending_.end(), touches.begin(), touches.end());
}

void PreviewTimeline::setRecording(bool on) {
    if (on == recording_) return;
    recording_ = on;
    if (!on) return;
    track_.clear();
    ++recordingVersion_;
    // A recording must hold the touches its frames depend on, so the scene is made again without
    // the earlier ones. Started at frame 90, it runs 0 to 90 untouched and takes its first touch
    // at frame 91.
    const long shown = std::max(0L, frame());
    rebuild(shown, false);
}

std::string PreviewTimeline::touchScript() const {
    std::string text = "# touches recorded by themecore preview; replay: " + replayCommand("FILE") + "\n";
    text += "# time(s) action id x y\n";
    char line[96];
    for (const Recorded& recorded : track_) {
        const eng::TouchScript::Event& e = recorded.event;
        // Frame 91 is written as 3.0333; frames are 1/30 s apart, so four decimals keep them
        // distinct.
        std::snprintf(line, sizeof line, "%.4f %s %d %.5f %.5f\n", recorded.frame / kFps,
                      eng::TouchScript::actionName(e.action), e.id, e.position.x, e.position.y);
        text += line;
    }
    return text;
}

std::string PreviewTimeline::replayCommand(const std::string& scriptFile) const {
    std::string command = "themecore render";
    if (!input_.empty()) command += " " + input_;
    for (const char* name : kSceneOptions) {
        auto it = options_.find(name);
        if (it != options_.end()) command += std::string(" ") + name + " " + it->second;
    }
    return command + " --touch " + scriptFile;
}

bool PreviewTimeline::readPixels(std::vector<uint8_t>& rgba) const {
    // False before the first rebuild, or when no headless GL context came up.
    return view_ && view_->readPixels(rgba);
}

}  // namespace themecore
