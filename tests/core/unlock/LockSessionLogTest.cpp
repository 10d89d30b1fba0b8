// A whole lock-screen session the way the host drives it: the tasks go through the task queue
// (wallpaper, lock screen of type 2, an unlock-type change, release), the touches through the
// renderer's entry points, and the stored codes come from the host when they are compared.
// Wrong and right patterns and PINs are entered. Everything written meanwhile — every log level
// through the sink, and the standard error stream — is searched for the codes and the attempts,
// also as a run of digits with other characters between them.
#include "core/host/AppDelegate.h"
#include "core/host/CTaskManager.h"
#include "core/host/HelloWorld.h"
#include "core/host/RendererHost.h"
#include "core/host/SceneBridge.h"
#include "core/unlock/CCLinkingLayer.h"
#include "core/unlock/CCNumberLayer.h"
#include "core/unlock/CCQMClickSprite.h"
#include "engine/Director.h"
#include "engine/nodes/Scene.h"
#include "tests/core/unlock/FakeHost.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace unlocktest {
namespace {

constexpr float kScreenHeight = 1920;
constexpr float kFrame = 1.0f / 30;
// Dot pitch and half a dot of the pattern grid, key pitch and half a key of the keypad.
constexpr float kDotPitch = 253, kDotCentre = 71.5f;
constexpr float kKeyPitch = 233, kKeyCentre = 100, kZeroKeyY = -243.2f;

class LockSessionLogTest : public testsupport::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        host_ = std::make_unique<FakeHost>();
        manager()->reset();
        HelloWorld::resetKeptScenes();
        SceneBridge::setThemeLayerBuilder(nullptr);
        eng::Director::getInstance()->setNotificationNode(manager());
        eng::Director::getInstance()->runWithScene(HelloWorld::sceneVoid());
        frame();
    }
    void TearDown() override {
        manager()->reset();
        HelloWorld::resetKeptScenes();
        SceneFixture::TearDown();
        host_.reset();
    }

    static CTaskManager* manager() { return CTaskManager::shareTaskManager(); }
    static void frame() { eng::Director::getInstance()->stepFrame(kFrame); }
    static void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 30 + 0.5); ++i) frame();
    }
    // What a task native builds from the host's strings.
    static void queue(int type, std::vector<std::pair<std::string, std::string>> texts,
                      std::vector<std::string> params = {}) {
        eng::RefPtr<CTaskInfo> task = CTaskInfo::createDetached();
        task->setType(type);
        for (auto& [key, value] : texts) task->setString(key, std::move(value));
        if (type == kTaskType_Command) task->setStringArray("params", std::move(params));
        manager()->addTask(std::move(task));
        frame();
        frame();
    }

    template <typename T>
    static T* find(eng::Node* node) {
        if (auto* found = dynamic_cast<T*>(node)) return found;
        for (eng::Node* child : node->getChildren())
            if (T* found = find<T>(child)) return found;
        return nullptr;
    }
    template <typename T>
    static T* shown() {
        eng::Scene* running = eng::Director::getInstance()->getRunningScene();
        return running ? find<T>(running) : nullptr;
    }

    // Touches arrive as the renderer gets them: screen pixels from the top-left.
    static void down(const eng::Vec2& gl) { RendererHost::touchesBegin(0, gl.x, kScreenHeight - gl.y); }
    static void move(const eng::Vec2& gl) { RendererHost::touchesMove({0}, {gl.x}, {kScreenHeight - gl.y}); }
    static void up(const eng::Vec2& gl) { RendererHost::touchesEnd(0, gl.x, kScreenHeight - gl.y); }
    static void tap(const eng::Vec2& gl) {
        down(gl);
        up(gl);
    }

    static void drawPattern(CCLinkingLayer* layer, const std::string& code) {
        // Codes 0-2 are the top row, which is the layer's row 2.
        const auto centre = [layer](char c) {
            const int code = c - '0';
            const int i = (2 - code / 3) * 3 + code % 3;
            return layer->convertToWorldSpace(eng::Vec2(static_cast<float>(i % 3) * kDotPitch + kDotCentre,
                                                        static_cast<float>(i / 3) * kDotPitch + kDotCentre));
        };
        down(centre(code.front()));
        for (std::size_t k = 1; k < code.size(); ++k) move(centre(code[k]));
        up(centre(code.back()));
        frame();
    }
    static void enterPin(CCNumberLayer* layer, const std::string& code) {
        for (char c : code) {
            const int digit = c - '0';
            const int i = digit - 1;
            const eng::Vec2 key = digit == 0 ? eng::Vec2(kKeyPitch, kZeroKeyY)
                                             : eng::Vec2(static_cast<float>(i % 3) * kKeyPitch,
                                                         static_cast<float>(2 - i / 3) * kKeyPitch);
            tap(layer->convertToWorldSpace(key + eng::Vec2(kKeyCentre, kKeyCentre)));
            frame();
        }
    }

    std::unique_ptr<FakeHost> host_;
};

// The text with everything but digits left out, so that "6 3 5 7" or "6,3,5,7" shows as "6357".
std::string digitsOf(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    return digits;
}

TEST_F(LockSessionLogTest, NoCodeOrAttemptReachesAnyLogOutput) {
    const std::string pattern = "6357", pin = "4726";
    const std::string wrongPattern = "6375", wrongPin = "4762";
    host_->setString("getPasswordL", pattern);
    host_->setString("getPasswordN", pin);
    host_->setBoolean("isNumberExists", true);
    const std::string theme = testsupport::fixturePath("unlock/theme");

    testsupport::LogCapture log;
    testing::internal::CaptureStderr();
    queue(kTaskType_ReloadSence, {{"path", theme}, {"release", "false"}});
    queue(kTaskType_ReloadUnlockSence, {{"path", theme}, {"getnew", "true"}, {"locktype", "2"}});

    // Lock type 2: a wrong pattern, the right one.
    CCLinkingLayer* patternLayer = shown<CCLinkingLayer>();
    ASSERT_NE(patternLayer, nullptr);
    drawPattern(patternLayer, wrongPattern);
    seconds(0.5);
    EXPECT_EQ(host_->count("end"), 0u);
    drawPattern(patternLayer, pattern);
    EXPECT_EQ(host_->count("end"), 1u);

    // The host has a PIN too: over to the keypad, a wrong PIN, the lock-out, the right PIN.
    queue(kTaskType_ReloadUnlockSence, {{"path", theme}, {"getnew", "true"}, {"locktype", "2"}});
    patternLayer = shown<CCLinkingLayer>();
    ASSERT_NE(patternLayer, nullptr);
    ASSERT_TRUE(patternLayer->getSwitchButton()->isVisible());
    tap(patternLayer->getPosition() + eng::Vec2(200, -40));
    seconds(1.1);
    CCNumberLayer* keypad = shown<CCNumberLayer>();
    ASSERT_NE(keypad, nullptr);
    enterPin(keypad, wrongPin);
    seconds(0.8);
    enterPin(keypad, pin);
    EXPECT_EQ(host_->count("end"), 2u);

    // The unlock type changed to the PIN alone.
    queue(kTaskType_Command, {{"command", "Command_Change_UnlockType"}}, {"3"});
    keypad = shown<CCNumberLayer>();
    ASSERT_NE(keypad, nullptr);
    EXPECT_EQ(shown<CCLinkingLayer>(), nullptr);
    enterPin(keypad, wrongPin);
    seconds(0.8);
    EXPECT_EQ(host_->count("end"), 2u);
    enterPin(keypad, pin);
    EXPECT_EQ(host_->count("end"), 3u);

    // Released: the wallpaper shows again.
    queue(kTaskType_ReleaseSence, {});
    EXPECT_EQ(shown<CCNumberLayer>(), nullptr);
    const std::string stderrText = testing::internal::GetCapturedStderr();

    std::vector<std::string> outputs;
    for (std::size_t at = 0, end; at < stderrText.size(); at = end + 1) {
        end = stderrText.find('\n', at);
        if (end == std::string::npos) end = stderrText.size();
        outputs.push_back(stderrText.substr(at, end - at));
    }
    for (const auto& line : log.lines()) outputs.push_back(line.tag + ": " + line.message);
    ASSERT_GT(outputs.size(), 10u) << "the session wrote hardly anything: the capture is not working";
    for (const std::string& secret : {pattern, pin, wrongPattern, wrongPin}) {
        for (const std::string& text : outputs) {
            EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in: " << text;
            EXPECT_EQ(digitsOf(text).find(secret), std::string::npos) << secret << " as digits in: " << text;
        }
    }
}

}  // namespace
}  // namespace unlocktest
