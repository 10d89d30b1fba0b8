// Every budget of a scene at its limit and one past it: at the limit the whole theme builds with
// no refusal; one more of the resource and the part that asks for it is refused with a line
// naming it, while the rest of the theme (the good sprite, the parts before) is built.
#include "core/scene/COrinSence.h"
#include "core/unlock/CCNumberLayer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/SceneBudget.h"
#include "engine/nodes/Scene.h"
#include "engine/render/TextureCache.h"
#include "tests/support/Fixtures.h"
#include "tests/support/HostileThemes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;
using eng::SceneBudget;
using Resource = eng::SceneBudget::Resource;

namespace {

constexpr unsigned char kGrey[4] = {128, 128, 128, 255};

std::string repeated(std::size_t count, const std::function<std::string(std::size_t)>& item) {
    std::string items;
    for (std::size_t i = 0; i < count; ++i) items += item(i);
    return items;
}

std::string numbered(const std::string& prefix, std::size_t i) {
    return prefix + std::to_string(i);
}

// A sprite of the picture whose modifier file is a sequence of the given modify elements.
void writeModifiedSprite(const fs::path& root, const std::string& dir, const std::string& modifies) {
    hostile::writeSprite(root, dir, "p.png", hostile::png(4, 4, kGrey),
                         "<?xml version=\"1.0\"?>\n<modify><modify type=\"SequenceEntitymodify\">" +
                             modifies + "</modify></modify>\n");
}

std::string moves(std::size_t count) {
    return repeated(count, [](std::size_t) {
        return std::string("<modify type=\"MoveBymodify\" pDuration=\"1\" pX=\"0.01\" pY=\"0\"/>");
    });
}

class SceneBudgetTest : public testsupport::SceneFixture {
  protected:
    // Builds the theme under root inside a budget of the test's own, so that what the build
    // spent can be read afterwards: the build's own scope shares it.
    eng::RefPtr<COrinSence> build(const fs::path& root, std::size_t* spent = nullptr,
                                  Resource resource = Resource::Nodes) {
        SceneBudget::Scope budget;
        eng::RefPtr<COrinSence> layer = COrinSence::buildThemeLayer(
            (root / "lwp.xml").string(), root.string(), COrinSence::kSceneTypeWallpaper, 0);
        if (spent) *spent = SceneBudget::current()->spent(resource);
        return layer;
    }

    fs::path freshRoot(const std::string& name) {
        const fs::path root = testsupport::outputPath("scene-budget/" + name);
        fs::remove_all(root);
        fs::create_directories(root);
        return root;
    }

    void TearDown() override {
        eng::AutoreleasePool::current().drain();
        eng::TextureCache::getInstance().removeAllTextures();
        SceneFixture::TearDown();
    }
};

struct LimitCase {
    const char* name;
    // Writes the theme with exactly the budget's worth (past = false) or one more (past = true).
    std::function<void(const fs::path& root, bool past)> write;
    // The refusal past the limit.
    const char* refusal;
    // Checks what was built (past or not).
    std::function<void(COrinSence* layer, bool past)> check;
};

void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<LimitCase> limitCases() {
    std::vector<LimitCase> all;
    all.push_back({"texture bytes", hostile::writeFullTextureBudget, "picture ", [](COrinSence*, bool past) {
                       eng::Dictionary* names = COrinSence::getDecorationObjects();
                       for (const char* name : {"a", "b", "c"})
                           EXPECT_NE(names->objectForKey(name), nullptr) << name;
                       EXPECT_EQ(names->objectForKey("d"), nullptr) << "past or not there";
                       (void)past;
                   }});
    all.push_back(
        {"particles",
         [](const fs::path& root, bool past) {
             const std::size_t systems = SceneBudget::kParticles / 16384;
             std::string effects =
                 repeated(systems, [](std::size_t) { return std::string("<item src=\"full\"/>"); });
             if (past) effects += "<item src=\"one\"/>";
             hostile::writeTheme(root, {.effects = effects});
             for (const auto& [dir, capacity] : {std::pair<const char*, int>{"full", 16384}, {"one", 1}}) {
                 hostile::writeFile(root / dir / "eff.xml",
                                    "<eff maxRate=\"" + std::to_string(capacity) +
                                        "\" maxCount=\"5\"><particle src=\"p.png\"/></eff>");
                 hostile::writeFile(root / dir / "p.png", hostile::png(4, 4, kGrey));
             }
         },
         "effect ",
         [](COrinSence* layer, bool) {
             EXPECT_EQ(layer->getEffects()->count(), SceneBudget::kParticles / 16384);
         }});
    all.push_back(
        {"grid cells",
         [](const fs::path& root, bool past) {
             // Grids of 64 × 64 one-pixel cells: the most one grid picture may be cut into.
             constexpr std::size_t kCells = SceneBudget::kMaxGridCellsPerPicture;
             const std::size_t sprites = SceneBudget::kGridCells / kCells;
             std::string decorations = repeated(
                 sprites, [](std::size_t i) { return hostile::spriteItem("grid", numbered("g", i)); });
             if (past) decorations += hostile::spriteItem("cell", "cell");
             hostile::writeTheme(root, {.decorations = decorations});
             const auto grid = [&root](const char* dir, int side) {
                 hostile::writeFile(root / dir / "grid.png", hostile::png(side, side, kGrey));
                 hostile::writeFile(
                     root / dir / "Sprite.xml",
                     "<sprite type=\"Animated\" name=\"g\"><res><item src=\"grid.png\" col=\"" +
                         std::to_string(side) + "\" row=\"" + std::to_string(side) +
                         "\" duration=\"10\"/></res></sprite>");
             };
             grid("grid", 64);
             grid("cell", 1);
         },
         "the frames of ",
         [](COrinSence*, bool past) {
             eng::Dictionary* names = COrinSence::getDecorationObjects();
             EXPECT_NE(names->objectForKey(numbered("g", SceneBudget::kGridCells / 4096 - 1)), nullptr);
             EXPECT_EQ(names->objectForKey("cell"), nullptr) << "past or not there";
             (void)past;
         }});
    all.push_back(
        {"grid effects",
         [](const fs::path& root, bool past) {
             hostile::writeTheme(root, {.decorations = hostile::spriteItem("tiles", "tiles") +
                                                       (past ? hostile::spriteItem("more", "more") : "")});
             const std::string tile = "<modify type=\"FadeOutTRTiles\" pDuration=\"1\" pSize=\"1,1\"/>";
             writeModifiedSprite(root, "tiles",
                                 repeated(SceneBudget::kGridEffects, [&](std::size_t) { return tile; }));
             writeModifiedSprite(root, "more", tile + tile);
         },
         "a grid effect of ",
         [](COrinSence*, bool past) {
             eng::Dictionary* names = COrinSence::getDecorationObjects();
             EXPECT_NE(names->objectForKey("tiles"), nullptr);
             EXPECT_EQ(names->objectForKey("more") != nullptr, past)
                 << "the sprite stays, without its effects";
         }});
    all.push_back(
        {"grid effect cells",
         [](const fs::path& root, bool past) {
             hostile::writeTheme(root, {.decorations = hostile::spriteItem("turns", "turns") +
                                                       (past ? hostile::spriteItem("more", "more") : "")});
             static_assert(SceneBudget::kGridEffectCells == 256 * 256);
             writeModifiedSprite(root, "turns",
                                 "<modify type=\"PageTurn3D\" pDuration=\"1\" pSize=\"256,256\"/>");
             writeModifiedSprite(root, "more", "<modify type=\"SplitRows\" pDuration=\"1\" pLine=\"1\"/>");
         },
         "a grid effect of ", nullptr});
    all.push_back(
        {"path points",
         [](const fs::path& root, bool past) {
             hostile::writeTheme(root, {.decorations = hostile::spriteItem("path", "path") +
                                                       (past ? hostile::spriteItem("more", "more") : "")});
             const auto path = [](std::size_t points) {
                 return "<modify type=\"Pathmodify\" pDuration=\"1\">" +
                        repeated(points,
                                 [](std::size_t i) {
                                     return "<point x=\"0." + std::to_string(i % 10) + "\" y=\"0.5\"/>";
                                 }) +
                        "</modify>";
             };
             writeModifiedSprite(root, "path", path(SceneBudget::kPathPoints));
             writeModifiedSprite(root, "more", path(1));
         },
         "a path of ", nullptr});
    all.push_back({"text bytes",
                   [](const fs::path& root, bool past) {
                       const auto text = [](const char* name, std::size_t bytes) {
                           return std::string("<text name=\"") + name + "\" src=\"plain\" content=\"" +
                                  std::string(bytes, 'x') +
                                  "\" fontsize=\"20\" fontname=\"Sans\" x=\"0.5\" y=\"0.5\"/>";
                       };
                       hostile::writeTheme(root,
                                           {.decorations = text("long", SceneBudget::kTextBytes - 1) +
                                                           text("short", 1) + (past ? text("more", 1) : "")});
                   },
                   "text decoration 'more'",
                   [](COrinSence*, bool) {
                       eng::Dictionary* names = COrinSence::getDecorationObjects();
                       EXPECT_NE(names->objectForKey("long"), nullptr);
                       EXPECT_NE(names->objectForKey("short"), nullptr);
                       EXPECT_EQ(names->objectForKey("more"), nullptr);
                   }});
    return all;
}

class SceneBudgetLimits : public SceneBudgetTest, public testing::WithParamInterface<LimitCase> {};

TEST_P(SceneBudgetLimits, HoldAtTheLimitAndRefuseOneMore) {
    const LimitCase& c = GetParam();
    {
        for (bool past : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (past ? ", one past the limit" : ", at the limit"));
            const fs::path root = freshRoot(std::string(c.name) + (past ? "-past" : ""));
            c.write(root, past);
            testsupport::LogCapture log;
            eng::RefPtr<COrinSence> layer = build(root);
            ASSERT_TRUE(layer);
            EXPECT_NE(COrinSence::getDecorationObjects()->objectForKey("good"), nullptr);
            EXPECT_EQ(log.contains("refused: it needs"), past);
            if (past) {
                EXPECT_TRUE(log.contains(c.refusal)) << "no refusal of \"" << c.refusal << "\"";
            }
            if (c.check) c.check(layer.get(), past);
            layer = nullptr;
            eng::AutoreleasePool::current().drain();
            eng::TextureCache::getInstance().removeAllTextures();
            fs::remove_all(root);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Budgets, SceneBudgetLimits, testing::ValuesIn(limitCases()),
                         [](const testing::TestParamInfo<LimitCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

// Nodes and actions are counted where the engine makes them, whichever part makes them: what one
// item costs is measured, and the count that reaches the budget found from it. A part is built
// while the budget has room left, so the last one may pass the limit by the little it costs
// itself, and what is made after the last check (a composite's own node, made once its parts
// are) by that much more; actions are refused to the exact one, a file at a time.
TEST_F(SceneBudgetTest, NodesAndActionsHoldAtTheirLimitAndRefuseOneMore) {
    struct CountedCase {
        const char* name;
        Resource resource;
        std::size_t limit;
        // The theme with `count` of the items counted.
        std::function<void(const fs::path& root, std::size_t count)> write;
        const char* refusal;
        // Counted after the last check for room: the past case has that many more items.
        std::size_t trailing;
    };
    const CountedCase cases[] = {
        {"nodes", Resource::Nodes, SceneBudget::kNodes,
         [](const fs::path& root, std::size_t count) {
             // One composite of `count` parts.
             hostile::writeTheme(root, {.decorations = hostile::spriteItem("many", "many")});
             hostile::writeFile(root / "many/p.png", hostile::png(4, 4, kGrey));
             hostile::writeFile(
                 root / "many/Sprite.xml",
                 "<sprite type=\"Senior\" name=\"many\"><res>" + repeated(count, [](std::size_t) {
                     return std::string("<item src=\"p.png\"/>");
                 }) + "</res></sprite>");
         },
         "a part of ", 1},
        {"actions", Resource::Actions, SceneBudget::kActions,
         [](const fs::path& root, std::size_t count) {
             hostile::writeTheme(root, {.decorations = hostile::spriteItem("moving", "moving")});
             writeModifiedSprite(root, "moving", moves(count));
         },
         "the theme's 32768 actions are spent", 0},
    };
    for (const CountedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto spentWith = [&](std::size_t count) {
            const fs::path root = freshRoot(std::string(c.name) + "-" + std::to_string(count));
            c.write(root, count);
            testsupport::LogCapture log;
            std::size_t spent = 0;
            EXPECT_TRUE(build(root, &spent, c.resource));
            eng::AutoreleasePool::current().drain();
            fs::remove_all(root);
            return spent;
        };
        constexpr std::size_t kFew = 2;
        const std::size_t few = spentWith(kFew);
        const std::size_t each = spentWith(kFew + 1) - few;
        ASSERT_GT(each, 0u);
        const std::size_t atLimit = kFew + (c.limit - few + each - 1) / each;
        for (bool past : {false, true}) {
            SCOPED_TRACE(past ? "one past the limit" : "at the limit");
            const fs::path root = freshRoot(std::string(c.name) + (past ? "-past" : ""));
            c.write(root, atLimit + (past ? 1 + c.trailing : 0));
            testsupport::LogCapture log;
            std::size_t spent = 0;
            eng::RefPtr<COrinSence> layer = build(root, &spent, c.resource);
            ASSERT_TRUE(layer);
            EXPECT_NE(COrinSence::getDecorationObjects()->objectForKey("good"), nullptr);
            EXPECT_EQ(log.contains(c.refusal), past);
            if (!past) {
                EXPECT_GE(spent, c.limit);
                EXPECT_LT(spent, c.limit + each);
            }
            layer = nullptr;
            eng::AutoreleasePool::current().drain();
            fs::remove_all(root);
        }
    }
}

// A static sprite decoration is one node of the budget: its picture is looked at without a
// sprite of its own, so a theme may hold as many sprites as the budget holds nodes.
TEST_F(SceneBudgetTest, AStaticSpriteCostsOneNode) {
    const auto spentWith = [&](std::size_t sprites) {
        const fs::path root = freshRoot("static-sprites-" + std::to_string(sprites));
        hostile::writeTheme(root, {.decorations = repeated(sprites, [](std::size_t i) {
                                       return hostile::spriteItem("dot", numbered("dot", i));
                                   })});
        hostile::writeSprite(root, "dot", "p.png", hostile::png(4, 4, kGrey));
        std::size_t spent = 0;
        EXPECT_TRUE(build(root, &spent));
        eng::AutoreleasePool::current().drain();
        fs::remove_all(root);
        return spent;
    };
    EXPECT_EQ(spentWith(3) - spentWith(2), 1u);
}

// The lock screen's controls are the system's, not the theme's: a theme that spent its whole
// texture budget still gets a PIN pad whose pictures all load.
TEST_F(SceneBudgetTest, TheLockControlsAreBuiltWhateverTheThemeSpent) {
    const fs::path root = freshRoot("spent-lock-screen");
    hostile::writeFullTextureBudget(root, false);
    testsupport::LogCapture log;
    SceneBudget::Scope budget;
    eng::RefPtr<COrinSence> layer = COrinSence::buildThemeLayer((root / "lwp.xml").string(), root.string(),
                                                                COrinSence::kSceneTypeLockScreen, 3);
    ASSERT_TRUE(layer);
    EXPECT_EQ(SceneBudget::current()->left(Resource::TextureBytes), 0u) << "the theme spent it all";
    EXPECT_FALSE(log.contains("refused"));
    bool pad = false;
    for (eng::Node* child : layer->getChildren()) pad = pad || dynamic_cast<CCNumberLayer*>(child);
    EXPECT_TRUE(pad);
    fs::remove_all(root);
}

// The budgets are set where no real theme meets them: every shipped theme (wallpaper, and the
// default theme's lock screens) and a phone theme cycling 40 full-screen pictures build whole.
TEST_F(SceneBudgetTest, RealThemesBuildWithoutARefusal) {
    const fs::path phone = freshRoot("forty-pictures");
    constexpr int kPictures = 40;
    const std::string picture = hostile::png(1080, 1920, kGrey);
    std::string images;
    for (int i = 0; i < kPictures; ++i) {
        const std::string name = "bg" + std::to_string(i) + ".png";
        hostile::writeFile(phone / name, picture);
        images += "<image src=\"" + name + "\" width=\"1080\" height=\"1920\" x=\"0\" y=\"0\"/>";
    }
    hostile::writeTheme(phone, {.background = images});
    struct Build {
        std::string root;
        int sceneType;
        int lockType;
    };
    std::vector<Build> builds = {{phone.string(), COrinSence::kSceneTypeWallpaper, 0}};
    for (const auto& entry : fs::directory_iterator(fs::path(THEMECORE_SOURCE_DIR) / "themes"))
        if (fs::exists(entry.path() / "lwp.xml"))
            builds.push_back({entry.path().string(), COrinSence::kSceneTypeWallpaper, 0});
    for (int lockType = 0; lockType <= 3; ++lockType)
        builds.push_back({std::string(THEMECORE_SOURCE_DIR) + "/themes/default",
                          COrinSence::kSceneTypeLockScreen, lockType});
    for (const Build& b : builds) {
        SCOPED_TRACE(b.root + " as scene type " + std::to_string(b.sceneType) + ", lock type " +
                     std::to_string(b.lockType));
        testsupport::LogCapture log;
        SceneBudget::Scope budget;
        eng::RefPtr<COrinSence> layer =
            COrinSence::buildThemeLayer(b.root + "/lwp.xml", b.root, b.sceneType, b.lockType);
        ASSERT_TRUE(layer);
        EXPECT_FALSE(log.contains("refused: it needs"));
        EXPECT_FALSE(log.contains("are spent"));
        if (b.root == phone.string()) {
            EXPECT_GE(SceneBudget::current()->spent(Resource::TextureBytes),
                      std::size_t{kPictures} * 1080 * 1920 * 4);
        }
        layer = nullptr;
        eng::AutoreleasePool::current().drain();
        eng::TextureCache::getInstance().removeAllTextures();
    }
    fs::remove_all(phone);
}

}  // namespace
