// themecore render --touch SCRIPT: touches from a touch script ("time action id x y" a line)
// fed to the scene as the frames are stepped; an event at time t arrives before the first
// frame whose time is at least t.
#include "engine/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/input/TouchScript.h"
#include "engine/platform/FileUtils.h"
#include "tools/themecore/CommandLine.h"

#include <string>
#include <vector>

namespace themecore {

namespace {

// Reads and checks the script before the first frame, so a bad line stops the job early.
bool deliverTouches(const std::string& file, eng::RefPtr<eng::TouchScript>& script, int frame, double time) {
    if (!script) {
        const std::string path = absolutePath(file);
        std::string text;
        if (!eng::FileUtils::getInstance().isFileExist(path) ||
            !eng::FileUtils::getInstance().readFile(path, text, eng::TouchScript::kMaxScriptBytes)) {
            fail(kExitFailed, "render --touch " + file, "cannot read the file");
            return false;
        }
        std::vector<eng::TouchScript::Event> events;
        std::string why;
        if (!eng::TouchScript::parse(text, events, why)) {
            fail(kExitFailed, "render --touch " + file, why);
            return false;
        }
        script = eng::TouchScript::createWithEvents(std::move(events));
    }
    eng::Director* director = eng::Director::getInstance();
    // The scene given to the director enters during the first step, after touches would have
    // been delivered: step once without time so its layers are registered for touches at 0.
    if (frame == 0 && !director->getRunningScene()) director->stepFrame(0);
    script->deliverUntil(time);
    return true;
}

const bool kRegistered = [] {
    registerOption({"render", "--touch", "SCRIPT",
                    "feed the touches of a script, one \"time action id x y\" a line (x, y: fractions "
                    "of the screen from the top-left)",
                    [](Job& job, const std::string& value, std::string& why) {
                        if (value.empty()) {
                            why = "empty file name";
                            return false;
                        }
                        eng::RefPtr<eng::TouchScript> script;
                        job.beforeFrame.push_back(
                            [value, script](const Job&, int frame, double time) mutable {
                                return deliverTouches(value, script, frame, time);
                            });
                        return true;
                    }});
    return true;
}();

}  // namespace

}  // namespace themecore
