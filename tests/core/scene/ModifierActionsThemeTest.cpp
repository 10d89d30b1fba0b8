// Modifier files inside a theme: a missing file and an unknown modifier type each cost one
// error line, and every other sprite of the theme is still built and moving.
#include "core/scene/COrinSence.h"
#include "core/widgets/CQMSprite.h"

#include "engine/base/Dictionary.h"

#include "tests/support/LogCapture.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Loads one theme through GeneralSence, checks what was logged and which sprites got an
// initializing action, then runs the built scene for one second and compares how far each sprite
// moved. Sprites are looked up by name in a static dictionary of COrinSence, so the layer must be
// loaded before the first lookup.
class ModifierThemeTest : public testsupport::SceneFixture {};

TEST_F(ModifierThemeTest, MissingFileAndUnknownTypeLeaveTheRestOfTheSceneBuilt) {
    const std::string root = testsupport::fixturePath("modifiers/theme");
    testsupport::LogCapture log;
    eng::RefPtr<COrinSence> layer = COrinSence::create();
    ASSERT_TRUE(layer->GeneralSence(root + "/lwp.xml", root));
    EXPECT_EQ(log.count("#### Error : "), 2u);
    // Both fragments must occur in the same message, so the lines are searched one by one instead
    // of with count().
    std::size_t missingFile = 0;
    for (const auto& line : log.lines())
        missingFile += line.message.find("#### Error : cannot read") != std::string::npos &&
                       line.message.find("gone/gone.xml") != std::string::npos;
    EXPECT_EQ(missingFile, 1u);
    EXPECT_EQ(log.count("#### Error : unknown modifier type 'Twirlmodify'"), 1u);

    ASSERT_EQ(layer->getDecorations()->count(), 4u);
    // Gives null for an unknown name as well as for an object of another type; the ASSERT below
    // therefore guards every later dereference.
    auto sprite = [](const char* name) {
        return dynamic_cast<CQMSprite*>(COrinSence::getDecorationObjects()->objectForKey(name));
    };
    for (const char* name : {"still", "gone", "odd", "good"}) ASSERT_NE(sprite(name), nullptr) << name;
    EXPECT_EQ(sprite("gone")->getInitializingAction(), nullptr);
    // The unknown type costs only itself: the sprite still gets an action, and it moves 108 below.
    EXPECT_NE(sprite("odd")->getInitializingAction(), nullptr);
    EXPECT_NE(sprite("good")->getInitializingAction(), nullptr);

    layer->BuildSence(COrinSence::kSceneTypeWallpaper, 0);
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(layer.get());
    director->runWithScene(scene);
    // A step of zero time brings the scene up before the start positions are read, so the measured
    // distance covers only the timed frames.
    director->stepFrame(0);
    struct Expected {
        const char* name;
        eng::Vec2 moved;  // qmp of the file's delta on 1080 x 1920
    };
    // On the 1080 wide screen 108 is a delta of 0.1 and 216 one of 0.2; "gone" stays put like
    // "still".
    const Expected expected[] = {{"still", {0, 0}}, {"gone", {0, 0}}, {"odd", {108, 0}}, {"good", {216, 0}}};
    eng::Vec2 start[4];
    for (int i = 0; i < 4; ++i) start[i] = sprite(expected[i].name)->getPosition();
    // 8 x 0.125 is exactly one second, with no rounding in float.
    for (int frame = 0; frame < 8; ++frame) director->stepFrame(0.125f);
    for (int i = 0; i < 4; ++i) {
        const eng::Vec2 moved = sprite(expected[i].name)->getPosition() - start[i];
        EXPECT_NEAR(moved.x, expected[i].moved.x, 0.01f) << expected[i].name;
        EXPECT_NEAR(moved.y, expected[i].moved.y, 0.01f) << expected[i].name;
    }
}

}  // namespace
