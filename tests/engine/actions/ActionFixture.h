#pragma once
// A node on a running stage and a director stepped at fixed dt: what every action test needs.
#include "engine/Director.h"
#include "engine/actions/Action.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"

#include <gtest/gtest.h>

namespace actiontest {

class ActionFixture : public testing::Test {
  protected:
    void SetUp() override {
        eng::Director::getInstance()->reset();
        node_ = eng::Node::create();
        node_->onEnter();
    }
    void TearDown() override {
        node_->onExit();
        node_->cleanup();
        node_ = nullptr;
        eng::Director::getInstance()->reset();
        // Drain what the last frame autoreleased.
        eng::Director::getInstance()->stepFrame(0);
    }

    void step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) eng::Director::getInstance()->stepFrame(dt);
    }

    eng::RefPtr<eng::Node> node_;
};

}  // namespace actiontest
