// Frames on demand without GL: which steps leave the drawing out, and when the next change is
// due. The decision does not depend on a view, so scene logic alone decides it here.
#include "engine/Director.h"

#include "engine/Scheduler.h"
#include "engine/actions/MoveBy.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/particles/ParticleSystemQuad.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 30;

struct ClaimingDelegate : eng::TouchDelegate {
    bool onTouchBegan(eng::Touch*) override { return true; }
};

struct RenderOnDemandTest : testing::Test {
    eng::AutoreleasePool pool;
    eng::Director* director = eng::Director::getInstance();
    eng::RefPtr<eng::Scene> scene;
    eng::RefPtr<eng::Node> node;

    void SetUp() override {
        director->reset();
        scene = eng::Scene::create();
        node = eng::Node::create();
        scene->addChild(node.get());
        director->runWithScene(scene.get());
    }
    void TearDown() override {
        director->setPendingWorkQuery(nullptr);
        director->reset();
    }
    // The frames drawn out of count on-demand steps, as a string of 1 (drawn) and 0.
    std::string steps(int count) {
        std::string drawn;
        for (int i = 0; i < count; ++i) drawn += director->stepFrameOnDemand(kFrame) ? '1' : '0';
        return drawn;
    }
};

TEST_F(RenderOnDemandTest, AStillSceneDrawsOnceThenRestsWithNothingDue) {
    EXPECT_EQ(steps(4), "1000");
    EXPECT_EQ(director->nextFrameDelay(), eng::Director::kNever);
    EXPECT_FALSE(director->wasLastFrameDrawn());
    // The steps still ran: time, frames and timers go on while nothing is drawn.
    EXPECT_EQ(director->getTotalFrames(), 4u);
    // The ordinary frame always draws.
    director->stepFrame(kFrame);
    EXPECT_TRUE(director->wasLastFrameDrawn());
}

TEST_F(RenderOnDemandTest, EachKindOfChangeDrawsTheNextFrameOnly) {
    struct Case {
        const char* name;
        std::function<void(RenderOnDemandTest&)> change;
        const char* drawn;  // the next four on-demand frames
    };
    const Case cases[] = {
        {"position", [](RenderOnDemandTest& t) { t.node->setPosition(3, 4); }, "1000"},
        {"scale", [](RenderOnDemandTest& t) { t.node->setScale(2); }, "1000"},
        {"rotation", [](RenderOnDemandTest& t) { t.node->setRotation(30); }, "1000"},
        {"visible", [](RenderOnDemandTest& t) { t.node->setVisible(false); }, "1000"},
        {"opacity", [](RenderOnDemandTest& t) { t.node->setOpacity(10); }, "1000"},
        {"colour",
         [](RenderOnDemandTest& t) {
             t.node->setColor(eng::Color3B{1, 2, 3});
         },
         "1000"},
        {"child added", [](RenderOnDemandTest& t) { t.node->addChild(eng::Node::create()); }, "1000"},
        {"child removed", [](RenderOnDemandTest& t) { t.scene->removeChild(t.node.get()); }, "1000"},
        {"z-order", [](RenderOnDemandTest& t) { t.node->setZOrder(4); }, "1000"},
        {"redraw asked for", [](RenderOnDemandTest&) { eng::Director::setNeedsRedraw(); }, "1000"},
        {"scene replaced", [](RenderOnDemandTest& t) { t.director->replaceScene(eng::Scene::create()); },
         "1000"},
        {"visibility set as it was", [](RenderOnDemandTest& t) { t.node->setVisible(true); }, "0000"},
        // A 0.1 s move runs three frames; its last step lands on the target.
        {"action",
         [](RenderOnDemandTest& t) {
             t.node->runAction(eng::MoveBy::create(0.1f, {9, 0}));
         },
         "1110"},
        // A timer that is not a poll may change anything: its firing frame draws.
        {"timer",
         [](RenderOnDemandTest& t) {
             t.node->scheduleOnce(
                 "once", [](float) {}, 2 * kFrame);
         },
         "0100"},
        {"work waiting for the notification node",
         [](RenderOnDemandTest& t) {
             auto pending = std::make_shared<int>(1);
             t.director->setPendingWorkQuery([pending] { return (*pending)-- > 0; });
         },
         "1100"},
    };
    for (const Case& c : cases) {
        SetUp();
        steps(2);
        ASSERT_EQ(steps(1), "0") << c.name;
        c.change(*this);
        EXPECT_EQ(steps(4), c.drawn) << c.name;
        director->setPendingWorkQuery(nullptr);
    }
}

TEST_F(RenderOnDemandTest, AFingerDownDrawsEveryFrameUntilItLifts) {
    ClaimingDelegate delegate;
    director->getTouchDispatcher()->addTargetedDelegate(&delegate, 0, true);
    steps(2);
    director->getTouchDispatcher()->touchesBegan(0, {10, 10});
    EXPECT_EQ(director->nextFrameDelay(), 0);
    EXPECT_EQ(steps(3), "111");
    director->getTouchDispatcher()->touchesEnded(0, {10, 10});
    EXPECT_EQ(steps(2), "00");
    director->getTouchDispatcher()->removeDelegate(&delegate);
}

TEST_F(RenderOnDemandTest, AParticleSystemDrawsWhileItHasParticlesAndRestsWhenEmpty) {
    eng::ParticleSystemQuad* particles = eng::ParticleSystemQuad::createWithTotalParticles(10);
    ASSERT_NE(particles, nullptr);
    particles->setDuration(0.2f);
    particles->setEmissionRate(30);
    particles->setLife(0.2f);
    particles->setLifeVar(0);
    scene->addChild(particles);
    particles->resetSystem();
    EXPECT_EQ(director->nextFrameDelay(), 0);
    // Emitting for 0.2 s, the last particle lives 0.2 s more; then nothing moves.
    const std::string drawn = steps(30);
    EXPECT_EQ(drawn.substr(0, 12), std::string(12, '1')) << drawn;
    EXPECT_EQ(drawn.substr(20), std::string(10, '0')) << drawn;
    EXPECT_EQ(particles->getParticleCount(), 0u);
    EXPECT_EQ(director->nextFrameDelay(), eng::Director::kNever);
}

TEST_F(RenderOnDemandTest, APollingTimerDrawsOnlyWhenItsSettersChangeSomething) {
    steps(1);
    int firings = 0;
    float x = 0;
    // Every third frame; it moves the node on its fourth firing only.
    node->schedule(
        "poll", [&](float) { node->setPositionX(++firings == 4 ? ++x : x); }, 3 * kFrame);
    node->setSchedulePoll("poll");
    EXPECT_EQ(steps(12), "000000000001");
    EXPECT_EQ(firings, 4);
}

double g_fakeNow = 0;
double fakeNow() {
    return g_fakeNow;
}

TEST_F(RenderOnDemandTest, AHostAsleepUntilTheDueTimeHandsTheWholeStretchOnButNotToWhatATouchStarts) {
    int firings = 0;
    node->schedule(
        "every 5 s", [&](float) { ++firings; }, 5);
    director->setTimeSource(&fakeNow);
    director->startAnimation();
    g_fakeNow = 100;
    ASSERT_TRUE(director->mainLoopOnDemand());
    g_fakeNow += kFrame;
    ASSERT_FALSE(director->mainLoopOnDemand());
    const double due = director->nextFrameDelay();
    EXPECT_NEAR(due, 5 - kFrame, 1e-3);

    // Asleep until the timer is due: that frame gets the whole stretch, far beyond the cap
    // a stalled frame gets, and the timer fires on time.
    g_fakeNow += due;
    EXPECT_TRUE(director->mainLoopOnDemand());
    EXPECT_NEAR(director->getDeltaTime(), due, 1e-3);
    EXPECT_EQ(firings, 1);
    g_fakeNow += kFrame;
    ASSERT_FALSE(director->mainLoopOnDemand());

    // A touch 4 s into the next stretch starts a one-second move: the 4 s go to the timers
    // first, and the move's first frame is one frame long.
    g_fakeNow += 4;
    director->catchUpIdleTime();
    node->runAction(eng::MoveBy::create(1, {30, 0}));
    EXPECT_EQ(firings, 1);
    g_fakeNow += kFrame;
    EXPECT_TRUE(director->mainLoopOnDemand());
    EXPECT_NEAR(node->getPositionX(), 1, 1e-3);
    EXPECT_NEAR(director->nextFrameDelay(), 0, 1e-9);
}

struct DueCase {
    const char* name;
    std::function<void(eng::Scheduler&, void* target)> schedule;
    double due;  // seconds after one step of 0.5 s
};

TEST(SchedulerNextChangeDue, TimersPollsAndUpdatesGiveTheEarliestChange) {
    int a = 0;
    const DueCase cases[] = {
        {"nothing", [](eng::Scheduler&, void*) {}, eng::Scheduler::kNever},
        {"timer every 2 s",
         [](eng::Scheduler& s, void* t) {
             s.schedule([](float) {}, t, "k", 2, eng::Scheduler::kRepeatForever, 0, false);
         },
         1.5},
        {"timer after a delay of 3 s",
         [](eng::Scheduler& s, void* t) { s.schedule([](float) {}, t, "k", 1, 0, 3, false); }, 2.5},
        {"paused timer",
         [](eng::Scheduler& s, void* t) {
             s.schedule([](float) {}, t, "k", 2, eng::Scheduler::kRepeatForever, 0, true);
         },
         eng::Scheduler::kNever},
        {"poll without a quiet time",
         [](eng::Scheduler& s, void* t) {
             s.schedule([](float) {}, t, "k", 2, eng::Scheduler::kRepeatForever, 0, false);
             s.setTimerPoll("k", t, {});
         },
         1.5},
        // Firings every 2 s at 2, 4, 6, 8 s: the first at or after 0.5 + 6.9 s is the one at 8 s.
        {"poll quiet for 6.9 s",
         [](eng::Scheduler& s, void* t) {
             s.schedule([](float) {}, t, "k", 2, eng::Scheduler::kRepeatForever, 0, false);
             s.setTimerPoll("k", t, [] { return 6.9; });
         },
         7.5},
        {"poll quiet for less than its next firing",
         [](eng::Scheduler& s, void* t) {
             s.schedule([](float) {}, t, "k", 2, eng::Scheduler::kRepeatForever, 0, false);
             s.setTimerPoll("k", t, [] { return 0.2; });
         },
         1.5},
        {"busy update", [](eng::Scheduler& s, void* t) { s.scheduleUpdate([](float) {}, t, 0, false); }, 0},
        {"idle update",
         [](eng::Scheduler& s, void* t) {
             s.scheduleUpdate([](float) {}, t, 0, false);
             s.setUpdateIdleQuery(t, [] { return true; });
         },
         eng::Scheduler::kNever},
    };
    for (const DueCase& c : cases) {
        eng::RefPtr<eng::Scheduler> scheduler{eng::Scheduler::create()};
        c.schedule(*scheduler, &a);
        scheduler->update(0.5f);
        const double due = scheduler->nextChangeDue();
        if (c.due == eng::Scheduler::kNever) {
            EXPECT_EQ(due, eng::Scheduler::kNever) << c.name;
        } else {
            EXPECT_NEAR(due, c.due, 1e-3) << c.name;
        }
    }
    // At half speed everything is due twice as late in frame time.
    eng::RefPtr<eng::Scheduler> slow{eng::Scheduler::create()};
    slow->schedule([](float) {}, &a, "k", 2, eng::Scheduler::kRepeatForever, 0, false);
    slow->setTimeScale(0.5f);
    EXPECT_NEAR(slow->nextChangeDue(), 4, 1e-3);
}

TEST(SchedulerNextChangeDue, OnlyBusyUpdatesAndTimersThatDoNotPollCountAsChanges) {
    int a = 0, b = 0;
    eng::RefPtr<eng::Scheduler> scheduler{eng::Scheduler::create()};
    bool idle = true;
    scheduler->scheduleUpdate([](float) {}, &a, 0, false);
    scheduler->setUpdateIdleQuery(&a, [&idle] { return idle; });
    scheduler->schedule([](float) {}, &b, "poll", 0, eng::Scheduler::kRepeatForever, 0, false);
    scheduler->setTimerPoll("poll", &b, {});
    scheduler->update(kFrame);
    EXPECT_FALSE(scheduler->lastUpdateMayHaveChanged());
    idle = false;
    scheduler->update(kFrame);
    EXPECT_TRUE(scheduler->lastUpdateMayHaveChanged());
    idle = true;
    scheduler->schedule([](float) {}, &b, "plain", 0, 0, 0, false);
    scheduler->update(kFrame);
    EXPECT_TRUE(scheduler->lastUpdateMayHaveChanged());
    scheduler->update(kFrame);
    EXPECT_FALSE(scheduler->lastUpdateMayHaveChanged());
}

}  // namespace
