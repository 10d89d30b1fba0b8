#pragma once
// A clean director and task queue for each test, with every listener call recorded as
// "<command or path>.<method>" (the tasks carry no Java listener here).
#include "core/host/AppDelegate.h"
#include "core/host/CTaskManager.h"
#include "core/host/HelloWorld.h"
#include "core/host/RendererHost.h"
#include "core/host/SceneBridge.h"
#include "engine/Director.h"
#include "engine/platform/GLView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class TaskQueueFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Director::getInstance()->reset();
        // The queue is tested without drawing.
        eng::Director::getInstance()->setOpenGLView(nullptr);
        manager()->reset();
        HelloWorld::resetKeptScenes();
        SceneBridge::setThemeLayerBuilder(nullptr);
        SceneBridge::setInstanceLayer(nullptr);
        AppDelegate::setAppUnlockExecPath("");
        eng::Director::getInstance()->setNotificationNode(manager());
        manager()->setListenerObserver(
            [this](const CTaskInfo& task, std::string_view method, const std::vector<std::string>& args) {
                std::string name = task.stringForKey("command");
                if (name.empty()) name = task.stringForKey("path");
                std::string call = name + "." + std::string(method);
                for (const std::string& arg : args) call += " " + arg;
                calls.push_back(call);
            });
    }
    void TearDown() override {
        manager()->setListenerObserver(nullptr);
        manager()->reset();
        eng::Director::getInstance()->reset();
        HelloWorld::resetKeptScenes();
    }

    static CTaskManager* manager() { return CTaskManager::shareTaskManager(); }

    static eng::RefPtr<CTaskInfo> task(int type,
                                       std::vector<std::pair<std::string, std::string>> texts = {}) {
        eng::RefPtr<CTaskInfo> t = CTaskInfo::createDetached();
        t->setType(type);
        for (auto& [key, value] : texts) t->setString(key, value);
        return t;
    }
    static eng::RefPtr<CTaskInfo> command(const std::string& name, std::vector<std::string> params = {}) {
        eng::RefPtr<CTaskInfo> t = task(kTaskType_Command, {{"command", name}});
        t->setStringArray("params", std::move(params));
        return t;
    }
    static void frame() { eng::Director::getInstance()->stepFrame(1.0f / 30); }
    // The one GL view of the test program, as the renderer init makes it (a portrait 1080 × 1920
    // headless context), current and given to the director. Views of their own would leave the
    // engine's GL objects in a context that is gone.
    static eng::GLView* hostView() {
        RendererHost::init(nullptr, 1080, 1920);
        eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
        if (view) view->makeCurrent();
        return view;
    }

    std::vector<std::string> calls;
};
