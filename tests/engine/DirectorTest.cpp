/*
 * Drives the director frame by frame and checks its scene stack, the order of work inside a frame
 * and its clocks. Scenes write their enter, exit and cleanup calls to a shared log, and a timer
 * counts the frames they are run in. A new scene given to run, push or replace takes the stage
 * during the next step, so the tests step before they look at the result. The director is a
 * singleton, which is why each test starts and ends with a reset.
 */
#include "engine/Director.h"

#include "engine/Scheduler.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eng::RefPtr;
using eng::Scene;

struct DirectorTest : testing::Test {
    eng::AutoreleasePool pool;
    eng::Director* director = eng::Director::getInstance();
    std::vector<std::string> log;
    void SetUp() override { director->reset(); }
    void TearDown() override { director->reset(); }

    // A scene that counts its frames on a timer and logs its life cycle.
    struct LoggingScene : Scene {
        // Points at the fixture's log and must be set before the scene is entered, as the
        // callbacks use it unchecked.
        std::vector<std::string>* log = nullptr;
        std::string name;
        int ticks = 0;
        void onEnter() override {
            // Logged before the base call, so the log shows the order in which the director makes
            // the calls.
            log->push_back("enter " + name);
            Scene::onEnter();
        }
        void onExit() override {
            log->push_back("exit " + name);
            Scene::onExit();
        }
        void cleanup() override {
            log->push_back("cleanup " + name);
            Scene::cleanup();
        }
    };
    // Returns an autoreleased scene. The pool is drained at the end of a frame, so callers hold it
    // in a RefPtr to read its counters after it has left the stack.
    LoggingScene* makeScene(const std::string& name) {
        auto* scene = new LoggingScene();
        scene->log = &log;
        scene->name = name;
        scene->schedule("tick", [scene](float) { ++scene->ticks; });
        scene->autorelease();
        return scene;
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) director->stepFrame(1.0f / 30);
    }
};

TEST_F(DirectorTest, RunWithScenePushesAndKeepsTheSceneBelow) {
    RefPtr<LoggingScene> a = makeScene("a");
    RefPtr<LoggingScene> b = makeScene("b");
    director->runWithScene(a);
    EXPECT_TRUE(director->isAnimating());
    step();
    EXPECT_EQ(director->getRunningScene(), a.get());
    // With a scene already running this pushes and does not replace, so a stays at the bottom of
    // the stack.
    director->runWithScene(b);
    step();
    EXPECT_EQ(director->getRunningScene(), b.get());
    ASSERT_EQ(director->getSceneStackSize(), 2u);
    EXPECT_EQ(director->getSceneStack()[0].get(), a.get());
    // The covered scene left the stage but was not cleaned up: its timer waits, paused.
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "exit a", "enter b"}));
    int ticksOfA = a->ticks;
    step(3);
    EXPECT_EQ(a->ticks, ticksOfA);
    EXPECT_TRUE(a->isScheduled("tick"));

    director->popScene();
    step();
    EXPECT_EQ(director->getRunningScene(), a.get());
    step(2);
    // Exactly two ticks: the step that brought a back ran the scheduler before the scene change,
    // so it added none.
    EXPECT_EQ(a->ticks, ticksOfA + 2);
    // A popped scene is cleaned up, which removes its timers, unlike one that is merely covered.
    EXPECT_FALSE(b->isScheduled("tick"));
    EXPECT_EQ(log.back(), "enter a");
}

TEST_F(DirectorTest, ReplaceSwapsTheTopAndCleansTheOldScene) {
    RefPtr<LoggingScene> a = makeScene("a");
    RefPtr<LoggingScene> b = makeScene("b");
    RefPtr<LoggingScene> c = makeScene("c");
    director->replaceScene(a);  // empty stack: a push
    step();
    director->pushScene(b);
    step();
    director->replaceScene(c);
    step();
    ASSERT_EQ(director->getSceneStackSize(), 2u);
    EXPECT_EQ(director->getSceneStack()[0].get(), a.get());
    EXPECT_EQ(director->getRunningScene(), c.get());
    // b is taken down completely before c enters, and the covered a hears nothing of the swap.
    EXPECT_EQ(log,
              (std::vector<std::string>{"enter a", "exit a", "enter b", "exit b", "cleanup b", "enter c"}));
    EXPECT_FALSE(b->isScheduled("tick"));
}

TEST_F(DirectorTest, PoppingTheLastSceneLeavesNoneRunning) {
    RefPtr<LoggingScene> a = makeScene("a");
    director->runWithScene(a);
    step();
    director->popScene();
    // Popping the last scene takes effect at once, with no step in between.
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getSceneStackSize(), 0u);
    director->popScene();  // nothing to pop: no effect
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "exit a", "cleanup a"}));
}

TEST_F(DirectorTest, FrameRunsSchedulerThenSceneChangeThenNotificationNodeThenDrain) {
    std::vector<std::string> order;
    // Stands in for the node drawn on top of the scene; its visit marks the drawing part of the
    // frame.
    struct Notified : eng::Node {
        std::vector<std::string>* order = nullptr;
        void visit() override {
            order->push_back("notification");
            // Autoreleased during the frame: the pool's reference goes when the frame ends.
            leftover = eng::Node::create();
            leftover->retain();
        }
        eng::Node* leftover = nullptr;
    };
    RefPtr<Notified> notified(new Notified());
    // new starts the count at one and the RefPtr adds another. Dropping the first leaves the
    // RefPtr as the only owner here.
    notified->release();
    notified->order = &order;
    director->setNotificationNode(notified);
    EXPECT_TRUE(notified->isRunning());

    RefPtr<LoggingScene> a = makeScene("a");
    director->getScheduler()->scheduleUpdate([&](float) { order.push_back("update"); }, this, 0, false);
    director->runWithScene(a);
    step();
    EXPECT_EQ(order, (std::vector<std::string>{"update", "notification"}));
    // The scene entered after the scheduler step: its own timer starts on the next frame.
    EXPECT_EQ(a->ticks, 0);
    eng::Node* leftover = notified->leftover;
    // Two references during the visit, the pool's and the retained one. A count of one proves the
    // pool was drained within the step.
    EXPECT_EQ(leftover->getReferenceCount(), 1u);
    leftover->release();
    // The callback refers to the local order, so it must be gone before the test returns.
    director->getScheduler()->unscheduleUpdate(this);
}

TEST_F(DirectorTest, ScenesLeaveNothingBehindOnceReplacedPoppedOrReset) {
    // Clears objects still waiting in the pool, which would otherwise raise the baseline and hide
    // a leak.
    pool.drain();
    const std::size_t baseline = eng::Ref::liveObjectCount();
    for (int round = 0; round < 3; ++round) {
        eng::Scene* scene = eng::Scene::create();
        eng::Layer* layer = eng::LayerColor::create(eng::Color4B{1, 2, 3, 4}, 10, 10);
        // Touch, a timer and a frame update each register the node with another part of the
        // engine, so each could leave a reference behind.
        layer->setTouchEnabled(true);
        layer->schedule("tick", [](float) {});
        eng::Node* child = eng::Node::create();
        child->scheduleUpdate();
        layer->addChild(child);
        scene->addChild(layer);
        if (round == 0) director->runWithScene(scene);
        if (round == 1) director->replaceScene(scene);
        // The second round swapped the only scene, so this push makes two: one for popScene below
        // and one for reset.
        if (round == 2) director->pushScene(scene);
        step(2);
    }
    director->popScene();
    step();
    director->reset();
    // Objects made by create() may still be held by the pool, so it has to be emptied before
    // counting.
    pool.drain();
    EXPECT_EQ(eng::Ref::liveObjectCount(), baseline);
}

TEST_F(DirectorTest, AFrameStartedInsideAFrameIsRefused) {
    int frames = 0;
    director->getScheduler()->scheduleUpdate(
        [&](float) {
            ++frames;
            // Without the refusal this callback would call itself through the scheduler without
            // end.
            director->stepFrame(0.1f);
        },
        this, 0, false);
    step();
    step();
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(director->getTotalFrames(), 2u);
    director->getScheduler()->unscheduleUpdate(this);
}

TEST_F(DirectorTest, StepFrameAdvancesClocksWhileMainLoopNeedsAnimation) {
    director->stopAnimation();
    director->mainLoop();
    // mainLoop does nothing while animation is stopped, whereas stepFrame below runs regardless.
    EXPECT_EQ(director->getTotalFrames(), 0u);
    director->stepFrame(0.25f);
    director->stepFrame(0.25f);
    EXPECT_EQ(director->getTotalFrames(), 2u);
    EXPECT_DOUBLE_EQ(director->getTotalTime(), 0.5);
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 0.25f);
    director->setAnimationInterval(1.0 / 30);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 30);
    director->setAnimationInterval(0);  // refused
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 30);
    director->startAnimation();
    director->mainLoop();
    EXPECT_EQ(director->getTotalFrames(), 3u);
}

}  // namespace
