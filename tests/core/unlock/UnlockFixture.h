#pragma once
// Unlock controls on the stage of a headless 1080 × 1920 phone screen (the design size, so the
// controls' scale is 1), with the host faked behind the JNI helper and touches delivered to the
// director's dispatcher at screen pixels from the top-left.
#include "core/scene/COrinSence.h"
#include "engine/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "tests/core/unlock/FakeHost.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace unlocktest {

class UnlockFixture : public testsupport::SceneFixture {
  protected:
    static constexpr float kScreenWidth = 1080, kScreenHeight = 1920;
    static constexpr float kFrame = 1.0f / 30;

    void SetUp() override {
        SceneFixture::SetUp();
        host_ = std::make_unique<FakeHost>();
        savedLockType_ = COrinSence::s_IntLockType;
        scene_ = eng::Scene::create();
        parent_ = eng::Layer::create();
        scene_->addChild(parent_.get());
        eng::Director::getInstance()->runWithScene(scene_.get());
        eng::Director::getInstance()->stepFrame(0);
    }
    void TearDown() override {
        parent_ = nullptr;
        scene_ = nullptr;
        SceneFixture::TearDown();
        COrinSence::s_IntLockType = savedLockType_;
        host_.reset();
    }

    // A control added to the stage's layer and entered (one frame of no time).
    template <typename T>
    T* put(T* control) {
        parent_->addChild(control);
        eng::Director::getInstance()->stepFrame(0);
        return control;
    }

    static void stepSeconds(double seconds) {
        const int frames = static_cast<int>(seconds * 30 + 0.5);
        for (int i = 0; i < frames; ++i) eng::Director::getInstance()->stepFrame(kFrame);
    }

    // GL points (y up) to the screen pixels touches arrive in.
    static eng::Vec2 view(const eng::Vec2& gl) { return eng::Vec2{gl.x, kScreenHeight - gl.y}; }
    static eng::TouchDispatcher* dispatcher() { return eng::Director::getInstance()->getTouchDispatcher(); }
    static void down(const eng::Vec2& gl, int id = 0) { dispatcher()->touchesBegan(id, view(gl)); }
    static void move(const eng::Vec2& gl, int id = 0) { dispatcher()->touchesMoved({id}, {view(gl)}); }
    static void up(const eng::Vec2& gl, int id = 0) { dispatcher()->touchesEnded(id, view(gl)); }
    static void cancel(const eng::Vec2& gl, int id = 0) { dispatcher()->touchesCancelled({id}, {view(gl)}); }
    static void tap(const eng::Vec2& gl) {
        down(gl);
        up(gl);
    }

    std::unique_ptr<FakeHost> host_;
    eng::RefPtr<eng::Scene> scene_;
    eng::RefPtr<eng::Layer> parent_;
    int savedLockType_ = 0;
};

}  // namespace unlocktest
