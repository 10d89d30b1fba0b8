// themecore render|shot|preview --time YYYY-MM-DDTHH:MM:SS and render|preview --battery
// LEVEL[,charging]: the moment the clocks show (local time, TZ honoured; it then runs on with
// the frames) and the battery state the host would report through "BatteryChange".
#include "core/host/CTaskManager.h"
#include "engine/TimeOfDay.h"
#include "engine/base/Array.h"
#include "engine/base/Value.h"
#include "tools/themecore/CommandLine.h"

#include <cstdint>
#include <string>

namespace themecore {

namespace {

// Bounds the level on both sides, so -1000 and 1000 pass and 1001 is refused.
constexpr int kMaxBatteryLevel = 1000;

// Splits at the first comma: "57,charging" gives level 57 and charging true, while "57" alone
// leaves charging false. Use level and charging only when the result is true, since they may have
// been written before a later check fails; why is set on each failure.
bool parseBattery(const std::string& text, int& level, bool& charging, std::string& why) {
    const std::size_t comma = text.find(',');
    // Without a comma, find returns npos and substr then takes the whole text as the number.
    const std::string number = text.substr(0, comma);
    charging = false;
    if (comma != std::string::npos) {
        const std::string flag = text.substr(comma + 1);
        if (flag == "charging" || flag == "true" || flag == "1") {
            // An empty flag, as in "57,", or one with a second comma, as in "57,1,0", matches no
            // spelling and is refused.
            charging = true;
        } else if (flag != "false" && flag != "0") {
            why = "expected LEVEL or LEVEL,charging";
            return false;
        }
    }
    if (!parseInt(number, level) || level < -kMaxBatteryLevel || level > kMaxBatteryLevel) {
        why = "expected a whole battery level, as in 57 or 57,charging";
        return false;
    }
    return true;
}

const bool kRegistered = [] {
    registerOption({"", "--time", "YYYY-MM-DDTHH:MM:SS",
                    "the local time the clocks show at frame 0 (then running with the frames)",
                    [](Job& job, const std::string& value, std::string& why) {
                        int64_t seconds = 0;
                        // Parsed before anything is stored, so a bad time leaves both the job and
                        // the clock untouched.
                        if (!eng::TimeOfDay::parseLocal(value, seconds, why)) return false;
                        job.values["--time"] = value;
                        // Pinned now for what is built before the first frame, and again at
                        // frame 0, when the director's clock has been started afresh.
                        eng::TimeOfDay::setFixed(seconds);
                        job.beforeFrame.push_back([seconds](const Job&, int frame, double) {
                            // Limited to frame 0 because setting the same moment again on later
                            // frames would keep pulling the clocks back to it.
                            if (frame == 0) eng::TimeOfDay::setFixed(seconds);
                            return true;
                        });
                        return true;
                    }});
    registerOption({"render preview", "--battery", "LEVEL[,charging]",
                    "the battery state the host reports (level in percent; charging or not)",
                    [](Job& job, const std::string& value, std::string& why) {
                        int level = 0;
                        bool charging = false;
                        if (!parseBattery(value, level, charging, why)) return false;
                        job.values["--battery"] = value;
                        // The level and flag are captured by value, as the callback runs after
                        // this handler has returned. Sending waits for frame 0 rather than
                        // happening during option parsing.
                        job.beforeFrame.push_back([level, charging](const Job&, int frame, double) {
                            if (frame != 0) return true;
                            eng::Array* params = eng::Array::create();
                            // Both parameters travel as strings, level first. The accepted
                            // spellings collapse here: "57,1" and "57,charging" both send "57" and
                            // "true".
                            params->addObject(eng::String::create(std::to_string(level)));
                            params->addObject(eng::String::create(charging ? "true" : "false"));
                            CTaskManager::shareTaskManager()->dealWithCommandEvent(
                                eng::String::create("BatteryChange"), params);
                            return true;
                        });
                        return true;
                    }});
    return true;
}();

}  // namespace

}  // namespace themecore
