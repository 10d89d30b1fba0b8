#pragma once
// Widgets on the stage of a headless 1080 × 1920 phone screen, with the local time pinned (the
// test main sets TZ=UTC) and the host's static calls recorded in order.
#include "core/services/CHostServices.h"
#include "engine/Director.h"
#include "engine/TimeOfDay.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Scene.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testsupport {

class WidgetFixture : public SceneFixture {
  protected:
    static constexpr float kScreenWidth = 1080, kScreenHeight = 1920;
    static constexpr float kFrame = 1.0f / 30;

    void SetUp() override {
        SceneFixture::SetUp();
        calls().clear();
        CHostServices::setCallRecorder(record);
        scene_ = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene_.get());
        eng::Director::getInstance()->stepFrame(0);
    }
    void TearDown() override {
        CHostServices::setCallRecorder(nullptr);
        eng::TimeOfDay::useDeviceClock();
        scene_ = nullptr;
        SceneFixture::TearDown();
    }

    // "YYYY-MM-DDTHH:MM:SS" in the test's zone.
    static void pinTime(const std::string& text) {
        int64_t seconds = 0;
        std::string why;
        ASSERT_TRUE(eng::TimeOfDay::parseLocal(text, seconds, why)) << text << ": " << why;
        eng::TimeOfDay::setFixed(seconds);
    }

    // Steps whole frames of 1/30 s until the given scene time has passed.
    static void stepSeconds(double seconds) {
        const int frames = static_cast<int>(seconds * 30 + 0.5);
        for (int i = 0; i < frames; ++i) eng::Director::getInstance()->stepFrame(kFrame);
    }

    // Touch events at screen pixels from the top-left, straight to the director's dispatcher
    // (points exactly as given, for the threshold cases).
    static void touch(const char* action, float x, float y) {
        eng::TouchDispatcher* dispatcher = eng::Director::getInstance()->getTouchDispatcher();
        const std::string kind = action;
        if (kind == "down") {
            dispatcher->touchesBegan(0, eng::Vec2{x, y});
        } else if (kind == "move") {
            dispatcher->touchesMoved({0}, {eng::Vec2{x, y}});
        } else {
            dispatcher->touchesEnded(0, eng::Vec2{x, y});
        }
    }
    static void tap(float x, float y) {
        touch("down", x, y);
        touch("up", x, y);
    }

    // "class.method" of each static host call since the last clear.
    static std::vector<std::string>& calls() {
        static std::vector<std::string> list;
        return list;
    }
    static void record(const char* className, const char* method) {
        calls().push_back(std::string(className) + "." + method);
    }

    eng::RefPtr<eng::Scene> scene_;
};

}  // namespace testsupport
