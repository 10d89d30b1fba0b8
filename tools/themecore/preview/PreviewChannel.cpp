/*
 * Passes commands one way and frames and state the other, with one mutex over all the fields.
 * Commands queue up in post and leave together in take, while a published frame or state replaces
 * the one before it. Two condition variables keep the sides apart: one wakes the taker of
 * commands, the other the pages in waitFrame. close sets a flag that both waits test.
 */
#include "tools/themecore/preview/PreviewChannel.h"

#include <utility>

namespace themecore {

void PreviewChannel::post(PreviewCommand command) {
    {
        std::lock_guard lock(mutex_);
        commands_.push_back(std::move(command));
    }
    // One wake-up is enough because take empties the whole queue.
    commandsPosted_.notify_one();
}

std::vector<PreviewCommand> PreviewChannel::take(Clock::duration wait) {
    std::unique_lock lock(mutex_);
    // The condition is tested before sleeping, so commands already queued return at once, even
    // after a close. A timeout gives an empty vector.
    commandsPosted_.wait_for(lock, wait, [this] { return !commands_.empty() || closed_; });
    std::vector<PreviewCommand> taken(std::make_move_iterator(commands_.begin()),
                                      std::make_move_iterator(commands_.end()));
    commands_.clear();
    return taken;
}

void PreviewChannel::publishFrame(PreviewFrame frame) {
    {
        std::lock_guard lock(mutex_);
        // Numbered under the same lock as the swap, so numbers rise in the order of publishing. A
        // seq set by the caller is overwritten.
        frame.seq = ++frameSeq_;
        frame_ = std::make_shared<const PreviewFrame>(std::move(frame));
    }
    framePublished_.notify_all();
}

void PreviewChannel::publishState(std::string json) {
    {
        std::lock_guard lock(mutex_);
        state_ = std::move(json);
        ++stateVersion_;
    }
    // A page waiting for a frame hears of the new state with the answer to its wait.
    framePublished_.notify_all();
}

std::shared_ptr<const PreviewFrame> PreviewChannel::waitFrame(uint64_t after, Clock::duration wait) {
    std::unique_lock lock(mutex_);
    lastWait_ = Clock::now();
    ++waiting_;
    // Remembered so that a state published during this wait ends it. With `after` 12 and frame 12
    // still the latest, such a wake returns nullptr.
    const uint64_t stateSeen = stateVersion_;
    framePublished_.wait_for(
        lock, wait, [&] { return closed_ || (frame_ && frame_->seq > after) || stateVersion_ != stateSeen; });
    --waiting_;
    lastWait_ = Clock::now();
    if (closed_ || !frame_ || frame_->seq <= after) return nullptr;
    return frame_;
}

std::shared_ptr<const PreviewFrame> PreviewChannel::latestFrame() const {
    std::lock_guard lock(mutex_);
    return frame_;
}

std::string PreviewChannel::state(uint64_t* version) const {
    std::lock_guard lock(mutex_);
    if (version) *version = stateVersion_;
    return state_;
}

uint64_t PreviewChannel::stateVersion() const {
    std::lock_guard lock(mutex_);
    return stateVersion_;
}

void PreviewChannel::publishTouchScript(std::string script) {
    std::lock_guard lock(mutex_);
    touchScript_ = std::move(script);
}

std::string PreviewChannel::touchScript() const {
    std::lock_guard lock(mutex_);
    return touchScript_;
}

bool PreviewChannel::hasViewers(Clock::duration within) const {
    std::lock_guard lock(mutex_);
    // An unset lastWait_ means that no page has waited yet.
    return waiting_ > 0 || (lastWait_ != Clock::time_point{} && Clock::now() - lastWait_ <= within);
}

int PreviewChannel::framesWaitedOn() const {
    std::lock_guard lock(mutex_);
    return waiting_;
}

void PreviewChannel::close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    commandsPosted_.notify_all();
    framePublished_.notify_all();
}

bool PreviewChannel::isClosed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

}  // namespace themecore
