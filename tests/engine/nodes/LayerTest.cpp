/*
 * Checks when touches reach a layer: it must be enabled and on stage, lower priority numbers are
 * asked first, and a swallowed touch goes no further. A tap enters through the shared director's
 * dispatcher and comes out as lines in one log, which the tests compare with the expected order.
 * The scene must have entered, so each test steps a frame before it expects events.
 */
#include "engine/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TouchLog {
    std::vector<std::string> events;
};

struct TouchLayer : eng::Layer {
    // The new layer belongs to the autorelease pool on return, so a caller that needs it for
    // longer must hold a RefPtr or add it to a parent.
    static TouchLayer* create(TouchLog* log, std::string name, bool claims) {
        auto* layer = new TouchLayer();
        layer->init();
        layer->log = log;
        layer->name = std::move(name);
        layer->claims = claims;
        layer->autorelease();
        return layer;
    }
    bool onTouchBegan(eng::Touch*) override {
        log->events.push_back(name + " began");
        return claims;
    }
    void onTouchEnded(eng::Touch*) override { log->events.push_back(name + " ended"); }
    TouchLog* log = nullptr;
    std::string name;
    bool claims = true;
};

struct LayerTest : testing::Test {
    eng::AutoreleasePool pool;
    eng::Director* director = eng::Director::getInstance();
    TouchLog log;
    void SetUp() override { director->reset(); }
    void TearDown() override { director->reset(); }
    // Both halves use touch id 0, which ties the end to the beginning.
    void tap() {
        director->getTouchDispatcher()->touchesBegan(0, eng::Vec2{1, 1});
        director->getTouchDispatcher()->touchesEnded(0, eng::Vec2{1, 1});
    }
};

TEST_F(LayerTest, TouchesReachAnEnabledLayerOnlyWhileItIsOnStage) {
    eng::RefPtr<TouchLayer> layer = TouchLayer::create(&log, "layer", true);
    layer->setTouchEnabled(true);
    tap();
    EXPECT_TRUE(log.events.empty());  // not on stage yet

    eng::Scene* scene = eng::Scene::create();
    scene->addChild(layer);
    director->runWithScene(scene);
    director->stepFrame(0);
    tap();
    EXPECT_EQ(log.events, (std::vector<std::string>{"layer began", "layer ended"}));

    log.events.clear();
    // Each condition is broken on its own: first on stage but disabled, then enabled but removed.
    // The RefPtr keeps the layer alive after the removal.
    layer->setTouchEnabled(false);
    tap();
    layer->setTouchEnabled(true);
    layer->removeFromParent();
    tap();
    EXPECT_TRUE(log.events.empty());
}

TEST_F(LayerTest, PriorityAndSwallowingDecideWhoHearsATouch) {
    eng::Scene* scene = eng::Scene::create();
    TouchLayer* back = TouchLayer::create(&log, "back", true);
    TouchLayer* front = TouchLayer::create(&log, "front", true);
    back->setTouchEnabled(true);
    front->setTouchEnabled(true);
    front->setTouchPriority(-1);
    scene->addChild(back);
    scene->addChild(front);
    director->runWithScene(scene);
    director->stepFrame(0);
    tap();
    // The front layer is asked first and swallows.
    EXPECT_EQ(log.events, (std::vector<std::string>{"front began", "front ended"}));

    log.events.clear();
    front->setSwallowsTouches(false);
    tap();
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"front began", "back began", "front ended", "back ended"}));

    log.events.clear();
    // -5 now comes before the front layer's -1, so the back layer is asked first although it was
    // added first.
    back->setTouchPriority(-5);
    back->setSwallowsTouches(true);
    tap();
    EXPECT_EQ(log.events, (std::vector<std::string>{"back began", "back ended"}));
}

}  // namespace
