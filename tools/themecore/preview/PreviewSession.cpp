/*
 * Runs the preview as a chain of turns in a fixed order: apply the page's commands, poll the theme
 * for changes, then either push a pending seek forward or run the frames due by the clock, and
 * last write the recording and publish the state. Commands, reloads, seeks and recording changes
 * set stateDirty_, so a turn sends the state at most once, at its end. nextTick_ paces playing,
 * and owedSteps_ carries fractions of a step from tick to tick. start() comes before the first
 * turn, as it builds the scene.
 */
#include "tools/themecore/preview/PreviewSession.h"

#include "engine/platform/Image.h"
#include "engine/platform/PngSettings.h"
#include "tools/themecore/AtomicFile.h"
#include "tools/themecore/CommandLine.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace themecore {

namespace {
constexpr std::chrono::nanoseconds kFrameInterval{static_cast<long long>(1e9 / PreviewTimeline::kFps)};
// Steps of a seek between two looks at the page's commands: a new seek or a stop is heard soon.
constexpr int kSeekStepsPerTurn = 8;
// At ×4 a turn owes 4 steps; after a stall it does not try to catch up more than this.
constexpr int kMaxStepsPerTurn = 8;
// A page that asked for a frame this recently is watching.
constexpr std::chrono::seconds kViewerWindow{2};
}  // namespace

PreviewSession::PreviewSession(PreviewChannel& channel, PreviewTimeline& timeline)
    : channel_(channel), timeline_(timeline) {}

// setRecording() comes before the build with lint, so the recording begins empty at frame 0. A
// watcher that cannot start only costs the reload on save: it is reported and the preview goes on.
bool PreviewSession::start(bool playing) {
    playing_ = playing;
    if (!recordFile_.empty()) timeline_.setRecording(true);
    timeline_.rebuild(0, true);
    if (!timeline_.themeRoot().empty()) {
        std::string why;
        // The recording may lie inside the theme; without this the preview's own writes would
        // count as edits and rebuild the scene. Names are compared without their directory, so
        // only the file name is handed over.
        if (!recordFile_.empty()) watcher_.ignoreName(std::filesystem::path(recordFile_).filename().string());
        if (!watcher_.start(timeline_.themeRoot(), why)) {
            fail(kExitFailed, "preview", why + " (no reload on save)");
        }
    }
    // Runs before any touch, so that the page has a script, and the record file its header lines,
    // from the start.
    writeRecording();
    nextTick_ = Clock::now();
    return true;
}

void PreviewSession::run(const std::atomic<bool>& interrupted) {
    while (!interrupted.load() && turn(kFrameInterval)) {
    }
}

bool PreviewSession::turn(Clock::duration wait) {
    if (stopped_ || channel_.isClosed()) return false;
    const Clock::time_point now = Clock::now();
    // A seek under way, or a reload whose quiet time is over, must not sleep; otherwise the wait
    // for commands is also the pause between frames. With a tick due in 10 ms and a wait of 33 ms,
    // take() gets 10 ms.
    const bool busy = timeline_.isSeeking() || (reloadPending_ && now - lastChange_ >= kDebounce);
    const Clock::duration untilTick = std::max(Clock::duration::zero(), nextTick_ - now);
    std::vector<PreviewCommand> commands =
        channel_.take(busy ? Clock::duration::zero() : std::min(wait, untilTick));
    for (PreviewCommand& command : commands) apply(command);
    if (stopped_) return false;

    if (watcher_.poll()) {
        reloadPending_ = true;
        // Each further change restarts the quiet time: saves at 0 and 100 ms give one reload, no
        // sooner than 250 ms.
        lastChange_ = Clock::now();
    }
    if (reloadPending_ && Clock::now() - lastChange_ >= kDebounce) reload();

    if (timeline_.isSeeking()) {
        // A seek to frame 300 owes 301 steps, so 38 turns. Only the frame reached is published,
        // and the clock starts afresh there, so that the time spent seeking is not made up by
        // playing faster.
        if (timeline_.advance(kSeekStepsPerTurn)) {
            publishFrame(true);
            owedSteps_ = 0;
            nextTick_ = Clock::now();
        }
        stateDirty_ = true;
    } else if (Clock::now() >= nextTick_) {
        nextTick_ += kFrameInterval;
        // Behind by more than a frame (a build, a slow frame): the clock starts again from now.
        if (Clock::now() - nextTick_ > kFrameInterval) nextTick_ = Clock::now() + kFrameInterval;
        if (playing_ && timeline_.isBuilt()) {
            // At speed 0.25 the sum reaches 1 on every fourth tick; at 4 one tick takes four steps
            // and publishes at most once.
            owedSteps_ = std::min(owedSteps_ + speed_, static_cast<double>(kMaxStepsPerTurn));
            bool drawn = false;
            const std::size_t errors = timeline_.report().errors.size();
            // step() stands left of || because it must run even when an earlier step of this tick
            // has drawn.
            for (; owedSteps_ >= 1; owedSteps_ -= 1) drawn = timeline_.step() || drawn;
            if (drawn) publishFrame(false);
            // An error while playing (a click loading a missing picture) reaches the panel too.
            if (timeline_.report().errors.size() != errors) stateDirty_ = true;
        }
        // Catches up for a page that came back after a picture was skipped; while paused, no later
        // step would send it.
        if (unseenPicture_ && channel_.hasViewers(kViewerWindow)) publishFrame(!playing_);
    }
    // Comes before the state, since a changed recording marks the state dirty.
    writeRecording();
    if (stateDirty_) publishState();
    return !stopped_;
}

void PreviewSession::apply(PreviewCommand& command) {
    stateDirty_ = true;
    switch (command.kind) {
        case PreviewCommand::Kind::Touches:
            timeline_.addTouches(command.touches);
            break;
        case PreviewCommand::Kind::Play:
            playing_ = true;
            owedSteps_ = 0;
            break;
        case PreviewCommand::Kind::Pause:
            if (playing_) {
                playing_ = false;
                // The last playing frame went out as JPEG, so the still is sent lossless. During a
                // seek this is left out, as the seek ends with a lossless frame itself.
                if (timeline_.isBuilt() && !timeline_.isSeeking()) publishFrame(true);
            }
            break;
        case PreviewCommand::Kind::Step:
            playing_ = false;
            // Published even when the step changed nothing: the page may still hold this picture
            // as JPEG.
            if (timeline_.step() || timeline_.isBuilt()) publishFrame(true);
            break;
        case PreviewCommand::Kind::Seek:
            timeline_.rebuild(std::lround(command.value * PreviewTimeline::kFps), false);
            break;
        case PreviewCommand::Kind::Speed:
            speed_ = std::clamp(command.value, kMinSpeed, kMaxSpeed);
            break;
        case PreviewCommand::Kind::Settings: {
            std::string why;
            if (timeline_.setOptions(command.options, why)) {
                notice_.clear();
                timeline_.rebuild(timeline_.position(), false);
            } else {
                // The timeline is as it was; the reason stays in the state until settings are
                // accepted.
                notice_ = why;
            }
            break;
        }
        case PreviewCommand::Kind::Record:
            timeline_.setRecording(command.value != 0);
            break;
        case PreviewCommand::Kind::Stop:
            stopped_ = true;
            break;
    }
}

void PreviewSession::reload() {
    reloadPending_ = false;
    // position() is the target while a seek runs, so an edit in the middle of one still ends at
    // the frame asked for.
    timeline_.rebuild(timeline_.position(), true);
    stateDirty_ = true;
}

// Playing frames are skipped without viewers and only remembered in unseenPicture_; lossless ones
// are encoded either way. When reading or encoding fails, nothing is published.
void PreviewSession::publishFrame(bool lossless) {
    if (!timeline_.isBuilt() || !timeline_.readPixels(rgba_)) return;
    if (!lossless && !channel_.hasViewers(kViewerWindow)) {
        unseenPicture_ = true;
        return;
    }
    unseenPicture_ = false;
    PreviewFrame frame;
    frame.index = timeline_.frame();
    frame.time = timeline_.time();
    frame.generation = timeline_.report().generation;
    frame.lossless = lossless;
    frame.width = timeline_.width();
    frame.height = timeline_.height();
    const auto format = lossless ? eng::Image::Format::PNG : eng::Image::Format::JPEG;
    if (!eng::Image::encodeOpaque(format, rgba_.data(), frame.width, frame.height, frame.bytes,
                                  eng::kFramePngLevel))
        return;
    channel_.publishFrame(std::move(frame));
}

void PreviewSession::writeRecording() {
    if (recordingPublished_ && timeline_.recordingVersion() == recordingWritten_) return;
    recordingPublished_ = true;
    // Noted before the file is written, so a failed write is reported once and tried again only
    // when the recording changes.
    recordingWritten_ = timeline_.recordingVersion();
    const std::string text = timeline_.touchScript();
    channel_.publishTouchScript(text);
    stateDirty_ = true;
    if (recordFile_.empty()) return;
    AtomicFile file;
    std::string why;
    if (!file.open(absolutePath(recordFile_), why) || !file.write(text.data(), text.size()) ||
        !file.commit(why)) {
        fail(kExitFailed, "preview --record " + recordFile_, why.empty() ? "cannot write the file" : why);
    }
}

void PreviewSession::publishState() {
    stateDirty_ = false;
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> json(buffer);
    auto text = [&json](const std::string& value) {
        json.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
    };
    const PreviewTimeline::Report& report = timeline_.report();
    json.StartObject();
    json.Key("theme");
    text(timeline_.input().empty() ? std::string("(default theme)") : timeline_.input());
    json.Key("playing");
    json.Bool(playing_);
    json.Key("speed");
    json.Double(speed_);
    json.Key("fps");
    json.Double(PreviewTimeline::kFps);
    json.Key("frame");
    json.Int64(timeline_.frame());
    json.Key("time");
    json.Double(timeline_.time());
    json.Key("seeking");
    json.Bool(timeline_.isSeeking());
    json.Key("seekProgress");
    json.Double(timeline_.seekProgress());
    json.Key("width");
    json.Int(timeline_.width());
    json.Key("height");
    json.Int(timeline_.height());
    json.Key("options");
    json.StartObject();
    for (const auto& [name, value] : timeline_.options()) {
        json.Key(name.c_str());
        text(value);
    }
    json.EndObject();
    json.Key("generation");
    json.Uint64(report.generation);
    json.Key("built");
    json.Bool(report.built);
    json.Key("reloadPending");
    json.Bool(reloadPending_);
    json.Key("errors");
    json.StartArray();
    for (const std::string& line : report.errors) text(line);
    json.EndArray();
    json.Key("lint");
    json.StartArray();
    for (const LintFinding& finding : report.lint) {
        json.StartObject();
        json.Key("file");
        text(finding.file);
        json.Key("line");
        json.Uint64(finding.line);
        json.Key("severity");
        json.String(finding.error ? "error" : "warning");
        json.Key("message");
        text(finding.message);
        json.EndObject();
    }
    json.EndArray();
    json.Key("recording");
    json.Bool(timeline_.isRecording());
    json.Key("recordedEvents");
    json.Uint64(timeline_.recordedEvents());
    json.Key("recordFile");
    text(recordFile_);
    json.Key("replay");
    text(timeline_.replayCommand(recordFile_.empty() ? "touches.txt" : recordFile_));
    json.Key("notice");
    text(notice_);
    json.EndObject();
    channel_.publishState(buffer.GetString());
}

}  // namespace themecore
