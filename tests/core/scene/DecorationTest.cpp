// The effects and decorations sections of a theme: which nodes each list gets and in what
// order, ".plist" scale and position types, the touch effect a later item wins, and which text
// item becomes "myText".
#include "core/scene/COrinSence.h"
#include "core/services/Layout.h"
#include "core/text/CLabelBase.h"
#include "core/text/CQuelmTextMgr.h"
#include "core/touch/CQMTouchMgr.h"
#include "core/touch/CZaviRippleSprite.h"
#include "core/widgets/CQMSprite.h"
#include "engine/nodes/Node.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/platform/Fonts.h"
#include "tests/support/HostileThemes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace {

using PositionType = eng::ParticleSystem::PositionType;

// A stand-in label: a plain node named after its content.
class FakeLabel : public eng::Node {
  public:
    static FakeLabel* create(const COrinSence::DecorationText& text) {
        auto* label = new FakeLabel();
        label->text = text;
        label->autorelease();
        return label;
    }
    COrinSence::DecorationText text;
};

class Decorations : public testsupport::SceneFixture {
  protected:
    void SetUp() override {
        testsupport::SceneFixture::SetUp();
        assetRoot_ = eng::FileUtils::getInstance().getAssetRoot();
        // The packaged ripple picture of the fixtures.
        eng::FileUtils::getInstance().setAssetRoot(testsupport::fixturePath("effects/assets"));
        COrinSence::setDecorationLabelFactory([](const COrinSence::DecorationText& text) -> eng::Node* {
            return text.content.empty() ? nullptr : FakeLabel::create(text);
        });
    }
    void TearDown() override {
        COrinSence::setDecorationLabelFactory({});
        COrinSence::registerQuelmText(nullptr);
        CQMTouchMgr::release();
        eng::FileUtils::getInstance().setAssetRoot(assetRoot_);
        testsupport::SceneFixture::TearDown();
    }

    static eng::RefPtr<COrinSence> sections(const std::string& file) {
        eng::RefPtr<COrinSence> layer = COrinSence::create();
        const std::string root = testsupport::fixturePath("effects/sections");
        EXPECT_TRUE(layer->GeneralSence(root + "/" + file, root));
        return layer;
    }

    std::string assetRoot_;
};

template <typename T>
T* nodeAt(eng::Array* list, std::size_t index) {
    return dynamic_cast<T*>(list->objectAtIndex(index));
}

TEST_F(Decorations, EffectsSectionBuildsDirectoriesAndPlistFilesAndTheTouchParticle) {
    eng::RefPtr<COrinSence> layer = sections("lwp.xml");
    eng::Array* effects = layer->getEffects();
    // "glow", "spark.plist"; the missing directory, the broken and the escaping item build nothing,
    // the touch particle is no scene effect.
    ASSERT_EQ(effects->count(), 2u);
    auto* glow = nodeAt<eng::ParticleSystemQuad>(effects, 0);
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->getTotalParticles(), 100u);
    auto* spark = nodeAt<eng::ParticleSystemQuad>(effects, 1);
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->getPositionType(), PositionType::Relative);
    EXPECT_FLOAT_EQ(spark->getScale(), scale720And1280R() * 5 * 2);
    EXPECT_FLOAT_EQ(spark->getStartSize(), 12);
    const eng::Vec2 at = qmp(0.25f, 0.75f);
    EXPECT_FLOAT_EQ(spark->getPosition().x, at.x);
    EXPECT_FLOAT_EQ(spark->getPosition().y, at.y);

    CQMTouchMgr* manager = CQMTouchMgr::getInstance();
    auto* touch = dynamic_cast<eng::ParticleSystemQuad*>(manager->getCurrentEffect());
    ASSERT_NE(touch, nullptr);
    ASSERT_NE(manager->getCurrentType(), nullptr);
    EXPECT_EQ(manager->getCurrentType()->getString(), "Particle");
    // Its size grows by 5 × "scale"; its node scale stays.
    EXPECT_FLOAT_EQ(touch->getStartSize(), 12 * 5 * 3);
    EXPECT_FLOAT_EQ(touch->getScale(), 1);
    EXPECT_FALSE(effects->containsObject(touch));
    EXPECT_FALSE(layer->getDecorations()->containsObject(touch));
}

TEST_F(Decorations, DecorateSectionKeepsFileOrderAndTheLastTextIsMyText) {
    eng::RefPtr<COrinSence> layer = sections("lwp.xml");
    eng::Array* decorations = layer->getDecorations();
    // sprite, ".plist", text, ".plist", effect directory, text; the unknown element and the
    // missing sprite build nothing.
    ASSERT_EQ(decorations->count(), 6u);
    auto* sprite = nodeAt<CQMSprite>(decorations, 0);
    auto* grouped = nodeAt<eng::ParticleSystemQuad>(decorations, 1);
    auto* first = nodeAt<FakeLabel>(decorations, 2);
    auto* free = nodeAt<eng::ParticleSystemQuad>(decorations, 3);
    auto* glow = nodeAt<eng::ParticleSystemQuad>(decorations, 4);
    auto* second = nodeAt<FakeLabel>(decorations, 5);
    ASSERT_TRUE(sprite && grouped && first && free && glow && second);

    // "Free Grouped" is grouped: the first test wins. Scale 0 and −2 both use the factor 1.
    EXPECT_EQ(grouped->getPositionType(), PositionType::Grouped);
    EXPECT_EQ(free->getPositionType(), PositionType::Free);
    EXPECT_FLOAT_EQ(grouped->getScale(), scale720And1280R() * 5);
    EXPECT_FLOAT_EQ(free->getScale(), scale720And1280R() * 5);

    // The label factory gets the item's texts; the builder centres and places the label.
    EXPECT_EQ(first->text.content, "one");
    EXPECT_EQ(first->text.src, "Typewriter");
    EXPECT_EQ(first->text.fontName, "Sans");
    EXPECT_FLOAT_EQ(first->text.fontSize, 24);
    EXPECT_EQ(first->text.resourcePath, testsupport::fixturePath("effects/sections") + "/");
    EXPECT_FLOAT_EQ(first->getAnchorPoint().x, 0.5f);
    EXPECT_FLOAT_EQ(first->getAnchorPoint().y, 0.5f);
    EXPECT_FLOAT_EQ(first->getPosition().y, qmp(0.5f, 0.4f).y);

    // Only the later text is "myText"; both are in the registry by their names.
    EXPECT_EQ(COrinSence::getQuelmText(), second);
    eng::Dictionary* registry = COrinSence::getDecorationObjects();
    EXPECT_EQ(registry->objectForKey("first"), first);
    EXPECT_EQ(registry->objectForKey("second"), second);
    EXPECT_EQ(registry->objectForKey("deco"), sprite);
}

// A "fontname" is a family name; one with a path separator names a font file of the theme, found
// inside it as its pictures are, or refused: the text is then drawn with the default face.
TEST_F(Decorations, AFontNamedByAPathIsAFileOfTheThemeOrRefused) {
    const std::string system = eng::Fonts::getInstance().resolveFontFile("Liberation Sans");
    ASSERT_FALSE(system.empty());
    const std::filesystem::path root = testsupport::outputPath("decoration-fonts");
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "fonts");
    std::filesystem::copy_file(system, root / "fonts/own.ttf");
    struct Case {
        std::string fontName;
        std::string used;  // what the label factory gets
        bool refused;
    };
    const Case cases[] = {
        {"Sans", "Sans", false},
        {"own.ttf", "own.ttf", false},  // a file name alone: the search directory, then the packaged assets
        {"fonts/own.ttf", (root / "fonts/own.ttf").string(), false},
        {"./fonts/../fonts/own.ttf", (root / "fonts/own.ttf").string(), false},
        {"fonts/missing.ttf", "", true},
        {"../outside.ttf", "", true},
        {system, "", true},
    };
    std::string items;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        items += "<text name=\"t" + std::to_string(i) + "\" src=\"plain\" content=\"x\" fontname=\"" +
                 cases[i].fontName + "\"/>";
    hostile::writeFile(root / "lwp.xml",
                       "<lwp width=\"1080\" height=\"1920\"><decorate>" + items + "</decorate></lwp>");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].fontName);
        testsupport::LogCapture log;
        eng::RefPtr<COrinSence> layer = COrinSence::create();
        ASSERT_TRUE(layer->GeneralSence((root / "lwp.xml").string(), root.string()));
        auto* label = dynamic_cast<FakeLabel*>(
            COrinSence::getDecorationObjects()->objectForKey("t" + std::to_string(i)));
        ASSERT_NE(label, nullptr) << "the text is built either way";
        EXPECT_EQ(label->text.fontName, cases[i].used);
        EXPECT_EQ(log.contains("t" + std::to_string(i) + "': font file '" + cases[i].fontName + "' refused"),
                  cases[i].refused);
    }
}

TEST_F(Decorations, WithoutAStandInTheLabelFactoryMakesTheLabels) {
    COrinSence::setDecorationLabelFactory({});
    eng::RefPtr<COrinSence> layer = sections("lwp.xml");
    EXPECT_EQ(layer->getDecorations()->count(), 6u);
    // "Typewriter" names no style: plain text, placed, started and registered as "myText".
    auto* label = dynamic_cast<CLabelBase*>(COrinSence::getQuelmText());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label, CQuelmTextMgr::getInstance()->getQuelmTextByTag("myText"));
    EXPECT_EQ(label, COrinSence::getDecorationObjects()->objectForKey("second"));
    EXPECT_EQ(label->getLabelType(), kLabelPlainText);
    EXPECT_EQ(label->getText(), "two");
    EXPECT_EQ(label->getBasePosition(), qmp(0.5f, 0.6f));
    EXPECT_FALSE(label->isTouchable());
    CQuelmTextMgr::getInstance()->removeQuelmTextByTag("myText");
}

TEST_F(Decorations, TheLaterItemIsTheTouchEffect) {
    struct Case {
        const char* file;
        const char* type;
    };
    for (const Case& c :
         {Case{"ripple-then-particle.xml", "Particle"}, Case{"particle-then-ripple.xml", "Ripple"}}) {
        SCOPED_TRACE(c.file);
        eng::RefPtr<COrinSence> layer = sections(c.file);
        CQMTouchMgr* manager = CQMTouchMgr::getInstance();
        ASSERT_NE(manager->getCurrentType(), nullptr);
        EXPECT_EQ(manager->getCurrentType()->getString(), c.type);
        const bool ripple = std::string(c.type) == "Ripple";
        EXPECT_EQ(dynamic_cast<CZaviRippleSprite*>(manager->getCurrentEffect()) != nullptr, ripple);
        EXPECT_EQ(dynamic_cast<eng::ParticleSystem*>(manager->getCurrentEffect()) != nullptr, !ripple);
        // The ripple sprite item shows no sprite of its own "src".
        EXPECT_EQ(layer->getDecorations()->count(), 0u);
        EXPECT_EQ(COrinSence::getDecorationObjects()->objectForKey("water"), nullptr);
        CQMTouchMgr::release();
    }
}

TEST_F(Decorations, RippleItemPlacesTheSurfaceOverTheWindow) {
    eng::RefPtr<COrinSence> layer = sections("particle-then-ripple.xml");
    CQMTouchMgr* manager = CQMTouchMgr::getInstance();
    auto* ripple = dynamic_cast<CZaviRippleSprite*>(manager->getCurrentEffect());
    ASSERT_NE(ripple, nullptr);
    EXPECT_FLOAT_EQ(ripple->getAnchorPoint().x, 0);
    EXPECT_FLOAT_EQ(ripple->getAnchorPoint().y, 1);
    EXPECT_FLOAT_EQ(ripple->getPosition().x, 0);
    EXPECT_FLOAT_EQ(ripple->getPosition().y, 0);
    // 1080 × 1920 over 270 × 480.
    EXPECT_FLOAT_EQ(ripple->getScale(), 4);
    EXPECT_FLOAT_EQ(manager->getRippleRunningTime(), 0);
    EXPECT_EQ(ripple->getQuadCountX(), 40);

    // Without a background it keeps its own picture, and is still shown.
    eng::Texture2D* own = ripple->getTexture();
    layer->BuildSence(COrinSence::kSceneTypeWallpaper, 0);
    EXPECT_EQ(ripple->getParent(), layer.get());
    EXPECT_EQ(ripple->getTexture(), own);
}

TEST_F(Decorations, BuildSenceAddsTheTouchParticleLastAndStopped) {
    eng::RefPtr<COrinSence> layer = sections("lwp.xml");
    layer->BuildSence(COrinSence::kSceneTypeWallpaper, 0);
    const auto& children = layer->getChildren();
    // The decorations, the effects, then the touch particle.
    ASSERT_EQ(children.size(), 6u + 2u + 1u);
    auto* touch = dynamic_cast<eng::ParticleSystem*>(children.back());
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch, CQMTouchMgr::getInstance()->getCurrentEffect());
    EXPECT_FALSE(touch->isActive());
    EXPECT_EQ(children[6], layer->getEffects()->objectAtIndex(0));
}

TEST_F(Decorations, MissingSectionsBuildNothing) {
    eng::RefPtr<COrinSence> layer = COrinSence::create();
    EXPECT_FALSE(layer->GeneralEffects(nullptr));
    EXPECT_FALSE(layer->GeneralDecorations(nullptr));
    EXPECT_EQ(layer->getEffects()->count(), 0u);
    EXPECT_EQ(layer->getDecorations()->count(), 0u);
}

}  // namespace
