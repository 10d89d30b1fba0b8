// Dragging a touchable label with scripted touches: where it rests afterwards, what the host
// is told ("%f" fractions of the window, the vertical one from the top), the hit box and the
// animation stopped during the drag.
#include "core/text/CLabelBase.h"
#include "core/text/CLabelFactory.h"
#include "core/text/CLeftFlowLabel.h"
#include "engine/Scheduler.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/input/TouchScript.h"
#include "tests/core/text/LabelFixture.h"
#include "tests/support/Fixtures.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Simulated seconds per step; the tests advance the director by hand, so no real time passes while
// a script plays.
constexpr float kFrame = 1.0f / 30;

// Covers dragging two ways: play() sends a scripted touch through the running director, while
// touchAt() builds single touches that a test hands straight to the label's handlers. Either way
// the host's notifications collect in reports.
class LabelDrag : public texttest::LabelFixture {
  protected:
    void SetUp() override {
        // Replaces the base fixture's 480 by 200 view. The expected fractions divide by this width
        // and height, and the scene must come after it because useScreen resets the director.
        useScreen(720, 1280);
        scene = runScene();
        // The observer is set on the class, not on one label, and captures this fixture, so
        // TearDown has to clear it before the fixture goes away.
        CLabelBase::setPositionObserver(
            [this](const std::string& x, const std::string& y) { reports.push_back(x + " " + y); });
    }
    void TearDown() override {
        CLabelBase::setPositionObserver(nullptr);
        // The script was started on the director's scheduler, so it is stopped before the base
        // TearDown resets the director.
        if (script) script->stop();
        LabelFixture::TearDown();
    }
    // Places the label at the centre of the 720 by 1280 view and starts its animation once it is
    // in the running scene, since timers of nodes off stage do not run.
    CLabelBase* add(int type, bool touchable) {
        CLabelBase* label = CLabelFactory::shareLabelFactory()->createLabel(
            type, "Drag 拖动", touchable, eng::TextHAlignment::Left, "Arial", 48);
        if (!label) return nullptr;
        label->setPosition(eng::Vec2{360, 640});
        scene->addChild(label);
        label->startAnimation();
        return label;
    }
    // Plays a touch script from the fixtures to its end (and a frame more).
    void play(const std::string& file) {
        std::string error;
        script = eng::TouchScript::createWithFile(testsupport::fixturePath("text/" + file), &error);
        // A fatal assertion here leaves play() alone; the calling test carries on with its own
        // checks.
        ASSERT_TRUE(script) << error;
        script->start(director->getScheduler());
        while (!script->isFinished()) step(kFrame);
        step(kFrame);
    }
    // A touch at a GL point, for the hit box.
    static eng::RefPtr<eng::Touch> touchAt(eng::Vec2 gl) {
        eng::RefPtr<eng::Touch> touch(eng::Touch::create(7));
        // The first point counts y from the top, the second from the bottom: GL y 500 becomes 780.
        touch->setTouchInfo(eng::Vec2{gl.x, 1280 - gl.y}, gl);
        return touch;
    }

    eng::Scene* scene = nullptr;
    eng::RefPtr<eng::TouchScript> script;
    std::vector<std::string> reports;
};

TEST_F(LabelDrag, DragEndsWhereTheFingerLeftItAndTellsTheHost) {
    auto* label = dynamic_cast<CLeftFlowLabel*>(add(kLabelLeftColorFlowChange, true));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(director->getTouchDispatcher()->delegateCount(), 1u);
    play("drag.touch");
    EXPECT_FALSE(label->isDragging());
    EXPECT_EQ(label->getBasePosition(), (eng::Vec2{360, 960}));
    EXPECT_EQ(label->getPosition(), (eng::Vec2{360, 960}));
    // 360 / 720 and 1 − 960 / 1280.
    EXPECT_EQ(reports, (std::vector<std::string>{"0.500000 0.250000"}));
    // The animation runs again from the new place.
    EXPECT_TRUE(label->isMaskShow());
    EXPECT_TRUE(label->isScheduled("execAnimation"));
    // These fractions count from the bottom, 960 / 1280 = 0.75, whereas the reported vertical one
    // counts from the top and is 0.25.
    EXPECT_NEAR(label->getXPosition(), 0.5f, 1e-6);
    EXPECT_NEAR(label->getYPosition(), 0.75f, 1e-6);
}

TEST_F(LabelDrag, GrabbingOffCentreKeepsTheOffset) {
    CLabelBase* label = add(kLabelPlainText, true);
    ASSERT_NE(label, nullptr);
    // Grabbed 20 points right of its centre, the label follows the finger at that offset.
    ASSERT_TRUE(label->onTouchBegan(touchAt({380, 640}).get()));
    // The offset is 380 - 360 = 20, so a finger at 300 puts the label at 280.
    label->onTouchMoved(touchAt({300, 500}).get());
    EXPECT_EQ(label->getPosition(), (eng::Vec2{280, 500}));
    label->onTouchMoved(touchAt({216, 320}).get());
    label->onTouchEnded(touchAt({216, 320}).get());
    EXPECT_EQ(label->getPosition(), (eng::Vec2{196, 320}));
    char expected[64];
    std::snprintf(expected, sizeof expected, "%f %f", 196 / 720.0f, 1 - 320 / 1280.0f);
    // Two moves and one end give a single report: moving alone tells the host nothing.
    EXPECT_EQ(reports, (std::vector<std::string>{expected}));
    EXPECT_EQ(reports[0], "0.272222 0.750000");
}

TEST_F(LabelDrag, HitBoxUsesIntegerHalvesAndItsEdgeIsAMiss) {
    CLabelBase* label = add(kLabelPlainText, true);
    ASSERT_NE(label, nullptr);
    // Integer division drops the half of an odd size: a width of 101 gives 50, so x = 409.5 hits
    // and x = 410 misses.
    const int halfW = label->getTextWidth() / 2, halfH = label->getTextHeight() / 2;
    const float x = 360, y = 640;
    struct Probe {
        eng::Vec2 at;
        bool hit;
    };
    const Probe probes[] = {
        {{x, y}, true},          {{x + halfW - 0.5f, y}, true}, {{x + halfW, y}, false},
        {{x - halfW, y}, false}, {{x, y + halfH}, false},       {{x, y - halfH + 0.5f}, true},
        {{x, y - halfH}, false},
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(testing::Message() << probe.at.x << "," << probe.at.y);
        EXPECT_EQ(label->onTouchBegan(touchAt(probe.at).get()), probe.hit);
        // Ends the grab where it began, so the next probe meets an undragged label still centred
        // on (x, y).
        if (probe.hit) label->onTouchCancelled(touchAt(probe.at).get());
        EXPECT_FALSE(label->isDragging());
    }
    EXPECT_EQ(reports.size(), 3u);  // each cancelled grab reports where the label rests
}

TEST_F(LabelDrag, ALabelThatIsNotTouchableIsNeverDragged) {
    CLabelBase* label = add(kLabelPlainText, false);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(director->getTouchDispatcher()->delegateCount(), 0u);
    // Calling the handler directly shows that the label itself refuses the touch, besides not
    // being registered with the dispatcher.
    EXPECT_FALSE(label->onTouchBegan(touchAt({360, 640}).get()));
    play("drag.touch");
    EXPECT_EQ(label->getPosition(), (eng::Vec2{360, 640}));
    EXPECT_TRUE(reports.empty());
}

TEST_F(LabelDrag, CancelledDragStaysWithItsAnimationStopped) {
    auto* label = dynamic_cast<CLeftFlowLabel*>(add(kLabelLeftColorFlowChange, true));
    ASSERT_NE(label, nullptr);
    play("cancel.touch");
    EXPECT_FALSE(label->isDragging());
    // A cancel keeps the dragged position instead of returning to 360, and still reports it: 504 /
    // 720 = 0.7 and 1 - 640 / 1280 = 0.5.
    EXPECT_EQ(label->getPosition(), (eng::Vec2{504, 640}));
    EXPECT_EQ(reports, (std::vector<std::string>{"0.700000 0.500000"}));
    // Unlike a normal end of the drag, a cancel does not restart the animation or show the mask
    // again.
    EXPECT_FALSE(label->isScheduled("execAnimation"));
    EXPECT_FALSE(label->isMaskShow());
}

TEST_F(LabelDrag, LeavingTheStageUnregisters) {
    CLabelBase* label = add(kLabelPlainText, true);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(director->getTouchDispatcher()->delegateCount(), 1u);
    // Registration follows the stage, so removal alone must drop the delegate, without a separate
    // call.
    label->removeFromParent();
    EXPECT_EQ(director->getTouchDispatcher()->delegateCount(), 0u);
}

}  // namespace
