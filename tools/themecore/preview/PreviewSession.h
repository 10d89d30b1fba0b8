#pragma once
// The preview's render thread: takes the page's commands, runs the timeline at the scene's own
// 30 frames a second (times the chosen speed: the step stays 1/30 s, only how many steps a
// second changes), reloads the theme when a file under it changed (debounced), and publishes
// frames and the page's state. A frame is encoded only when the picture changed and a page is
// watching; while playing it goes out as JPEG, a still (paused, stepped, sought) as PNG.
#include "tools/themecore/preview/PreviewChannel.h"
#include "tools/themecore/preview/PreviewTimeline.h"
#include "tools/themecore/preview/ThemeWatcher.h"

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

namespace themecore {

class PreviewSession {
  public:
    using Clock = PreviewChannel::Clock;
    static constexpr std::chrono::milliseconds kDebounce{150};
    static constexpr double kMinSpeed = 0.25;
    static constexpr double kMaxSpeed = 4;

    PreviewSession(PreviewChannel& channel, PreviewTimeline& timeline);

    // With a file, the recording runs from the start and the file follows it.
    void setRecordFile(const std::string& path) { recordFile_ = path; }
    // Builds frame 0 and starts watching the theme; false (after a line) when nothing can be
    // shown at all. A theme that fails to build still starts: its errors are on the page.
    bool start(bool playing);
    // Until a stop from the page, the channel closing, or `interrupted`.
    void run(const std::atomic<bool>& interrupted);
    // One turn of the loop, waiting at most `wait` for a command; false once stopped.
    bool turn(Clock::duration wait);

    bool isPlaying() const { return playing_; }

  private:
    void apply(PreviewCommand& command);
    void reload();
    void publishFrame(bool lossless);
    void publishState();
    void writeRecording();

    PreviewChannel& channel_;
    PreviewTimeline& timeline_;
    ThemeWatcher watcher_;
    std::string recordFile_;
    unsigned long recordingWritten_ = 0;
    bool recordingPublished_ = false;
    bool playing_ = true;
    bool stopped_ = false;
    double speed_ = 1;
    double owedSteps_ = 0;
    Clock::time_point nextTick_;
    bool reloadPending_ = false;
    Clock::time_point lastChange_;
    bool stateDirty_ = true;
    bool unseenPicture_ = false;  // drawn while nobody watched
    std::string notice_;
    std::vector<uint8_t> rgba_;
};

}  // namespace themecore
