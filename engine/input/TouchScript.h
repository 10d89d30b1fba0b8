#pragma once
// A recorded sequence of touches for tests and the command line: one event a line,
// "time action id x y" with x and y as fractions of the screen from the top-left, '#' starting
// a comment. Once attached to a scheduler it feeds the touch dispatcher as the director steps:
// an event at time t is delivered before the first frame whose time is at least t.
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/input/TouchDispatcher.h"

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Scheduler;

class TouchScript : public Ref {
  public:
    enum class Action { Down, Move, Up, Cancel };
    struct Event {
        double time = 0;
        Action action = Action::Down;
        int id = 0;
        Vec2 position;  // fractions of the screen, from the top-left
        int line = 0;
    };

    // "down", "move", "up", "cancel": the names a script line uses.
    static const char* actionName(Action action);
    static bool actionFromName(std::string_view name, Action& action);

    // Parses the whole text; on the first bad line returns false with error set to
    // "line N: why" and leaves events empty.
    static bool parse(std::string_view text, std::vector<Event>& events, std::string& error);
    // nullptr (and an error line naming the source and line) when the text does not parse.
    static TouchScript* createWithString(std::string_view text, std::string* error = nullptr);
    static TouchScript* createWithFile(const std::string& path, std::string* error = nullptr);
    // Events already parsed (by parse()).
    static TouchScript* createWithEvents(std::vector<Event> events);
    ~TouchScript() override;

    const std::vector<Event>& getEvents() const { return events_; }
    // Time of the last event (0 for an empty script).
    double getDuration() const { return events_.empty() ? 0 : events_.back().time; }

    // Where events go. Without a dispatcher the director's is used; without a view size the
    // director's view frame size is used, both looked up at delivery time.
    void setDispatcher(TouchDispatcher* dispatcher) { dispatcher_ = dispatcher; }
    void setViewSize(const Size& pixels) { viewSize_ = pixels; }

    // Delivers every event not yet delivered whose time is at most time; returns how many.
    std::size_t deliverUntil(double time);
    // Runs deliverUntil on the scheduler's clock, as a system-priority update (ahead of every
    // node's update; a step of 0 delivers the events at time 0). The director runs the
    // scheduler before a newly run scene enters, so a scene should be running (stepped once)
    // before the script starts if its layers are to see touches at time 0.
    void start(Scheduler* scheduler);
    void stop();
    bool isFinished() const { return next_ >= events_.size(); }
    double getElapsed() const { return elapsed_; }

    static constexpr std::size_t kMaxScriptBytes = 4u << 20;

  private:
    TouchScript() = default;
    void deliver(const Event& event);

    std::vector<Event> events_;
    std::size_t next_ = 0;
    double elapsed_ = 0;
    RefPtr<TouchDispatcher> dispatcher_;
    Size viewSize_;
    Scheduler* scheduler_ = nullptr;
};

}  // namespace eng
