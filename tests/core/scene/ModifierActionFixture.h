#pragma once
// A 1080 × 1920 stage with one 100 × 50 sprite at the screen centre, and a director stepped in
// frames of 1/8 s: what the modifier action tests run their actions on.
#include "engine/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/GLView.h"

#include "tests/support/Fixtures.h"
#include "tests/support/GLTestContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace modifiertest {

constexpr int kScreenWidth = 1080;
constexpr int kScreenHeight = 1920;
// Steps of a power of two add up exactly.
constexpr float kFrame = 0.125f;
// The theme's design size: its perfect-fit scale on the 1080 × 1920 stage is 1.5.
constexpr float kDesignWidth = 720;
constexpr float kDesignHeight = 1280;

inline std::string modifierFile(const std::string& name) {
    return testsupport::fixturePath("modifiers/" + name);
}

class ModifierStage : public testing::Test {
  protected:
    void SetUp() override {
        view_ = testsupport::ensureHeadlessGL(kScreenWidth, kScreenHeight);
        ASSERT_NE(view_, nullptr) << "headless EGL is not available";
        director_->reset();
        director_->setOpenGLView(view_);
        scene_ = eng::Scene::create();
        sprite_ = addSprite();
        director_->runWithScene(scene_.get());
        director_->stepFrame(0);  // the scene starts
    }
    void TearDown() override {
        sprite_ = nullptr;
        scene_ = nullptr;
        director_->reset();
        director_->stepFrame(0);
        director_->setOpenGLView(nullptr);
    }

    eng::Sprite* addSprite() {
        eng::Sprite* sprite = eng::Sprite::create();
        sprite->setContentSize(eng::Size(100, 50));
        sprite->setPosition(eng::Vec2(540, 960));
        scene_->addChild(sprite);
        return sprite;
    }

    // Steps the director until time seconds have passed since the action was run.
    void stepTo(float time) {
        const int frames = static_cast<int>(std::lround(time / kFrame));
        for (int i = 0; i < frames; ++i) director_->stepFrame(kFrame);
    }

    eng::Director* director_ = eng::Director::getInstance();
    eng::GLView* view_ = nullptr;
    eng::RefPtr<eng::Scene> scene_;
    eng::RefPtr<eng::Sprite> sprite_;
};

}  // namespace modifiertest
