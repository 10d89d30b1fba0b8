#pragma once
// What the preview's HTTP threads and its render thread hand each other: commands from the
// page go in (a queue the render thread drains), frames and the page's state come out (the
// latest of each, which any number of pages wait on). Nothing else is shared between them.
#include "engine/base/Geometry.h"
#include "engine/input/TouchScript.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace themecore {

// One picture as the page receives it.
struct PreviewFrame {
    uint64_t seq = 0;              // published frames counted from 1; a page asks for newer ones
    long index = 0;                // the scene's frame number: the scene after `index` steps of 1/fps
    double time = 0;               // index / fps
    unsigned long generation = 0;  // the scene build it comes from
    bool lossless = false;         // PNG (paused, stepped, sought); JPEG while playing
    int width = 0, height = 0;
    std::vector<uint8_t> bytes;
};

struct PreviewTouch {
    using Action = eng::TouchScript::Action;
    Action action = Action::Down;
    int id = 0;
    eng::Vec2 position;  // scene pixels from the top-left
};

// A request of the page, checked for its form by the HTTP side; what depends on the scene
// (which touches are down) is checked on the render thread.
struct PreviewCommand {
    enum class Kind { Touches, Play, Pause, Step, Seek, Speed, Settings, Record, Stop };
    Kind kind = Kind::Play;
    std::vector<PreviewTouch> touches;
    double value = 0;  // Seek: seconds; Speed: the factor; Record: 1 on, 0 off
    // Settings: option name ("--size", "--lock-type", "--time", "--battery") to its value; an
    // empty value drops the option.
    std::vector<std::pair<std::string, std::string>> options;
};

class PreviewChannel {
  public:
    using Clock = std::chrono::steady_clock;

    // --- Page to render thread --------------------------------------------------------------
    void post(PreviewCommand command);
    // Every command posted so far, waiting up to `wait` for the first one (or a close).
    std::vector<PreviewCommand> take(Clock::duration wait);

    // --- Render thread to pages -------------------------------------------------------------
    // Gives the frame the next sequence number and wakes the pages waiting for one.
    void publishFrame(PreviewFrame frame);
    void publishState(std::string json);
    // The first frame newer than `after` (the latest one: a slow page skips frames), waiting up
    // to `wait`; nullptr when none came or the channel closed.
    std::shared_ptr<const PreviewFrame> waitFrame(uint64_t after, Clock::duration wait);
    std::shared_ptr<const PreviewFrame> latestFrame() const;
    // The page's state as JSON and its version (1 for the first published).
    std::string state(uint64_t* version = nullptr) const;
    uint64_t stateVersion() const;
    // The recording as a touch script, for the page's download.
    void publishTouchScript(std::string script);
    std::string touchScript() const;
    // Whether a page asked for a frame within `within`: frames nobody waits for are not encoded.
    bool hasViewers(Clock::duration within) const;
    int framesWaitedOn() const;

    // Ends every wait at once; later waits return at once too.
    void close();
    bool isClosed() const;

  private:
    mutable std::mutex mutex_;
    std::condition_variable commandsPosted_;
    std::condition_variable framePublished_;
    std::deque<PreviewCommand> commands_;
    std::shared_ptr<const PreviewFrame> frame_;
    uint64_t frameSeq_ = 0;
    std::string state_ = "{}";
    uint64_t stateVersion_ = 0;
    std::string touchScript_;
    Clock::time_point lastWait_{};
    int waiting_ = 0;
    bool closed_ = false;
};

}  // namespace themecore
