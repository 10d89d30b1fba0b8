#include "engine/input/TouchScript.h"

#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "engine/base/Log.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <set>

namespace eng {

namespace {

constexpr const char* kTag = "touch";
// Scheduler times are sums of float steps; an event is due when the clock is this close to it,
// far below any frame interval.
constexpr double kTimeEpsilon = 1e-4;

// The returned views point into the caller's text and are valid only as long as it is. A run of
// spaces and tabs separates once, so "  0.5   down" gives two fields.
std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

// strtod needs a terminated string, which a view does not promise, hence the copy. It also accepts
// "inf" and "nan"; isfinite refuses them, so the range checks in parse compare finite numbers.
bool parseDouble(std::string_view text, double& value) {
    // strtod accepts the usual decimal forms; demand that it uses up the whole field.
    std::string copy(text);
    char* end = nullptr;
    value = std::strtod(copy.c_str(), &end);
    return !copy.empty() && end == copy.c_str() + copy.size() && std::isfinite(value);
}

// An out-of-range number comes back through ec, and the end check refuses leftovers such as "3x".
// from_chars takes no leading plus sign, so "+3" fails as well.
bool parseInt(std::string_view text, int& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size();
}

struct ActionName {
    const char* text;
    TouchScript::Action action;
};
constexpr ActionName kActionNames[] = {{"down", TouchScript::Action::Down},
                                       {"move", TouchScript::Action::Move},
                                       {"up", TouchScript::Action::Up},
                                       {"cancel", TouchScript::Action::Cancel}};

}  // namespace

const char* TouchScript::actionName(Action action) {
    for (const auto& name : kActionNames) {
        if (name.action == action) return name.text;
    }
    return "?";
}

bool TouchScript::actionFromName(std::string_view name, Action& action) {
    for (const auto& known : kActionNames) {
        if (name == known.text) {
            action = known.action;
            return true;
        }
    }
    return false;
}

bool TouchScript::parse(std::string_view text, std::vector<Event>& events, std::string& error) {
    events.clear();
    std::set<int> down;
    int lineNumber = 0;
    double lastTime = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNumber) + ": " + why;
        events.clear();
        return false;
    };
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto fields = splitFields(line);
        if (fields.empty()) {
            if (end == text.size()) break;
            continue;
        }
        if (fields.size() != 5)
            return fail("expected 'time action id x y', found " + std::to_string(fields.size()) + " fields");
        Event event;
        event.line = lineNumber;
        if (!parseDouble(fields[0], event.time) || event.time < 0)
            return fail("bad time '" + std::string(fields[0]) + "' (seconds, not negative)");
        if (event.time < lastTime)
            return fail("time " + std::string(fields[0]) + " is earlier than the line before");
        if (!actionFromName(fields[1], event.action))
            return fail("unknown action '" + std::string(fields[1]) + "' (down, move, up or cancel)");
        if (!parseInt(fields[2], event.id) || event.id < 0)
            return fail("bad touch id '" + std::string(fields[2]) + "' (a whole number, not negative)");
        double x = 0, y = 0;
        if (!parseDouble(fields[3], x) || x < 0 || x > 1)
            return fail("bad x '" + std::string(fields[3]) + "' (a fraction of the screen width, 0 to 1)");
        if (!parseDouble(fields[4], y) || y < 0 || y > 1)
            return fail("bad y '" + std::string(fields[4]) + "' (a fraction of the screen height, 0 to 1)");
        event.position = Vec2{static_cast<float>(x), static_cast<float>(y)};
        const bool isDown = down.count(event.id) != 0;
        if (event.action == Action::Down) {
            if (isDown) return fail("touch " + std::to_string(event.id) + " is already down");
            down.insert(event.id);
        } else {
            if (!isDown) return fail("touch " + std::to_string(event.id) + " is not down");
            if (event.action != Action::Move) down.erase(event.id);
        }
        lastTime = event.time;
        events.push_back(event);
        if (end == text.size()) break;
    }
    error.clear();
    return true;
}

TouchScript* TouchScript::createWithString(std::string_view text, std::string* error) {
    std::vector<Event> events;
    std::string why;
    if (!parse(text, events, why)) {
        ENG_LOG_ERROR(kTag, "touch script: %s", why.c_str());
        if (error) *error = why;
        return nullptr;
    }
    auto* script = new TouchScript();
    script->events_ = std::move(events);
    script->autorelease();
    return script;
}

// The list is taken unchecked: it must already be in time order. With times 2 then 1, the second
// event would wait behind the first until time 2.
TouchScript* TouchScript::createWithEvents(std::vector<Event> events) {
    auto* script = new TouchScript();
    script->events_ = std::move(events);
    script->autorelease();
    return script;
}

// A failed read fills error but writes no log line here, unlike a failed parse, which does both.
TouchScript* TouchScript::createWithFile(const std::string& path, std::string* error) {
    std::string text;
    if (!FileUtils::getInstance().readFile(path, text, kMaxScriptBytes)) {
        if (error) *error = "cannot read " + path;
        return nullptr;
    }
    std::vector<Event> events;
    std::string why;
    if (!parse(text, events, why)) {
        ENG_LOG_ERROR(kTag, "touch script %s: %s", path.c_str(), why.c_str());
        if (error) *error = why;
        return nullptr;
    }
    auto* script = new TouchScript();
    script->events_ = std::move(events);
    script->autorelease();
    return script;
}

TouchScript::~TouchScript() {
    stop();
}

// Scales the fractions to view pixels: (0.5, 0.25) in a 640 by 960 view becomes (320, 240). A set
// view size wins only if both sides are positive. Without a dispatcher the event has no effect,
// yet deliverUntil still counts it.
void TouchScript::deliver(const Event& event) {
    TouchDispatcher* dispatcher =
        dispatcher_ ? dispatcher_.get() : Director::getInstance()->getTouchDispatcher();
    if (!dispatcher) return;
    Size size = viewSize_;
    if (size.width <= 0 || size.height <= 0) {
        GLView* view = Director::getInstance()->getOpenGLView();
        if (view) size = view->getFrameSize();
    }
    const Vec2 point{event.position.x * size.width, event.position.y * size.height};
    switch (event.action) {
        case Action::Down:
            dispatcher->touchesBegan(event.id, point);
            break;
        case Action::Move:
            dispatcher->touchesMoved({event.id}, {point});
            break;
        case Action::Up:
            dispatcher->touchesEnded(event.id, point);
            break;
        case Action::Cancel:
            dispatcher->touchesCancelled({event.id}, {point});
            break;
    }
}

std::size_t TouchScript::deliverUntil(double time) {
    RefPtr<TouchScript> keepAlive(this);  // a handler may drop the last reference to the script
    std::size_t delivered = 0;
    // The tolerance makes up for rounding in the summed steps: an event at 1.0 is due at a clock
    // of 0.99995, where the bare comparison would hold it back for another frame.
    while (next_ < events_.size() && events_[next_].time <= time + kTimeEpsilon) {
        // next_ moves on before the handlers run, so a handler that calls deliverUntil itself
        // continues with the following event and does not repeat this one.
        deliver(events_[next_++]);
        ++delivered;
    }
    return delivered;
}

void TouchScript::start(Scheduler* scheduler) {
    ENG_FAIL_COND(scheduler == nullptr);
    // Drops an earlier schedule first, so the script is on one scheduler at a time and its clock
    // is not advanced twice per step.
    stop();
    scheduler_ = scheduler;
    scheduler_->retain();
    // The update captures a bare this, which is why the destructor calls stop(). The script holds
    // its own reference to the scheduler so that stop() can still reach it.
    scheduler_->scheduleUpdate(
        [this](float dt) {
            elapsed_ += dt;
            deliverUntil(elapsed_);
        },
        this, Scheduler::kPrioritySystem, false);
}

// May be called repeatedly; without a scheduler it does nothing. Unscheduling comes before
// release, since the release may destroy the scheduler.
void TouchScript::stop() {
    if (!scheduler_) return;
    scheduler_->unscheduleUpdate(this);
    scheduler_->release();
    scheduler_ = nullptr;
}

}  // namespace eng
