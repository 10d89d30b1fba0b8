// libFuzzer target: touch-script text of any bytes must parse or be refused with a line
// number, never crash; a parsed script is delivered to a dispatcher with one claiming handler.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchScript.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

class Claimer : public eng::TouchDelegate {
  public:
    bool onTouchBegan(eng::Touch*) override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        eng::setLogLevel(eng::LogLevel::Error);
        eng::setLogSink([](eng::LogLevel, std::string_view, std::string_view) {});
        return true;
    }();
    (void)quiet;
    eng::AutoreleasePool pool;
    std::vector<eng::TouchScript::Event> events;
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!eng::TouchScript::parse(text, events, error)) {
        if (error.rfind("line ", 0) != 0) __builtin_trap();  // every refusal names its line
        return 0;
    }
    eng::RefPtr<eng::TouchScript> script = eng::TouchScript::createWithEvents(std::move(events));
    eng::RefPtr<eng::TouchDispatcher> dispatcher = eng::TouchDispatcher::create();
    dispatcher->setPointConverter([](const eng::Vec2& p) { return p; });
    Claimer claimer;
    dispatcher->addTargetedDelegate(&claimer, 0, true);
    script->setDispatcher(dispatcher);
    script->setViewSize({1080, 1920});
    script->deliverUntil(script->getDuration());
    return 0;
}
