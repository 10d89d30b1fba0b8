/*
 * Checks how nested "modify" elements turn into a tree of CModifierXml records, with types found
 * through a name table and with children and points hung below their modifier. The parsing tests
 * load fixtures and walk the result with getChildObject() and getPointObject(). Expected types
 * such as 6 or 18 are positions in the type table, so the first test pins the order the later ones
 * rely on. The last two tests count live objects around very deep trees, which needs the
 * autorelease pool drained before the baseline is taken.
 */
#include "core/theme/CModifierXml.h"
#include "core/theme/ThemeTables.h"

#include "engine/base/AutoreleasePool.h"

#include "tests/support/Fixtures.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

namespace {

using Fields = std::map<std::string, std::string>;

std::string modifierFixture(const std::string& name) {
    return testsupport::fixturePath("theme/modifier/" + name);
}

// Copies the text entries into a map, so one comparison catches extra attributes as well as
// missing or wrong ones. Entries that are not eng::String fail the cast and are left out. The
// record is dereferenced at once and must not be null.
Fields fieldsOf(const CXmlData* record) {
    Fields fields;
    for (const auto& entry : *record->getDictionary())
        if (auto* text = dynamic_cast<eng::String*>(entry.value.get()))
            fields[entry.textKey] = text->getString();
    return fields;
}

std::size_t typeIndex(const char* name) {
    return themeNameIndex(szSpriteModifierType, kSpriteModifierTypeCount, name);
}

// getModifierType() reports positions in this table, so a name inserted in the middle would shift
// the numbers after it: one placed before "Movemodify" would turn its 6 into 7.
TEST(ModifierXml, TypeTableHoldsTheThirtyThreeKinds) {
    const char* names[] = {"ParallelEntitymodify",
                           "SequenceEntitymodify",
                           "LoopEntitymodify",
                           "Pathmodify",
                           "Rotationmodify",
                           "Scalemodify",
                           "Movemodify",
                           "Alphamodify",
                           "Delaymodify",
                           "Colormodify",
                           "MoveBymodify",
                           "MoveTomodify",
                           "Show",
                           "Hide",
                           "Blink",
                           "FadeIn",
                           "FadeOut",
                           "Place",
                           "BezierTo",
                           "BezierBy",
                           "SkewTo",
                           "SkewBy",
                           "JumpTo",
                           "JumpBy",
                           "FadeOutTRTiles",
                           "FadeOutBLTiles",
                           "FadeOutUpTiles",
                           "FadeOutDownTiles",
                           "TurnOffTiles",
                           "SplitRows",
                           "SplitCols",
                           "PageTurn3D",
                           "Waves3D"};
    // The loop indexes both arrays up to the table's count, so a length mismatch has to stop the
    // build instead of reading past the shorter array.
    static_assert(sizeof(names) / sizeof(names[0]) == kSpriteModifierTypeCount);
    for (std::size_t i = 0; i < kSpriteModifierTypeCount; ++i) {
        EXPECT_STREQ(szSpriteModifierType[i], names[i]);
        EXPECT_EQ(typeIndex(names[i]), i);
    }
    EXPECT_EQ(sizeof(szSpriteModifierType[0]), 260u);
}

TEST(ModifierXml, NestedModifiersBecomeATreeInDocumentOrder) {
    CModifierXml* root = CModifierXml::create(true);
    // The true given to create() and the path given here are expected back from the children
    // below, which shows that the load passes both down the tree.
    ASSERT_TRUE(root->loadDataFromFile(modifierFixture("modify.xml"), "diy/templates/t/resource"));
    EXPECT_EQ(fieldsOf(root), (Fields{{"type", "SequenceEntitymodify"}, {"name", "root"}}));
    EXPECT_EQ(root->getModifierType(), 1u);
    EXPECT_EQ(root->getParent(), nullptr);
    EXPECT_EQ(root->getPointObject(0), nullptr);

    const char* childTypes[] = {"Movemodify", "ParallelEntitymodify", "Pathmodify", "LoopEntitymodify",
                                "TurnOffTiles"};
    // Asserted before the loop, so that neither it nor the fixed indexes further down can meet a
    // null child.
    ASSERT_EQ(root->getChildCount(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        CModifierXml* child = root->getChildObject(i);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->getAttributeText("type"), childTypes[i]);
        EXPECT_EQ(child->getParent(), root);
        // Children carry the root's origin, whatever they were created with.
        EXPECT_TRUE(child->isDiy());
        EXPECT_EQ(child->getRelationPath()->getString(), "diy/templates/t/resource");
    }
    EXPECT_EQ(root->getChildObject(5), nullptr);

    CModifierXml* move = root->getChildObject(0);
    EXPECT_EQ(fieldsOf(move), (Fields{{"type", "Movemodify"},
                                      {"pDuration", "1.5"},
                                      {"pFromX", "0"},
                                      {"pFromY", "0.5"},
                                      {"pToX", "1"},
                                      {"pToY", "0.25"}}));
    EXPECT_EQ(move->getModifierType(), 6u);
    EXPECT_FLOAT_EQ(move->getFloatAttribute("pDuration"), 1.5f);
    EXPECT_EQ(move->getChildCount(), 0u);

    CModifierXml* parallel = root->getChildObject(1);
    ASSERT_EQ(parallel->getChildCount(), 2u);
    EXPECT_EQ(parallel->getChildObject(0)->getModifierType(), 4u);
    EXPECT_EQ(parallel->getChildObject(0)->getParent(), parallel);
    EXPECT_EQ(parallel->getChildObject(0)->getAttributeText("pRotationCenterX"), "0.5");
    EXPECT_EQ(parallel->getChildObject(1)->getModifierType(), 5u);
    EXPECT_TRUE(parallel->getChildObject(1)->getBoolAttribute("pReverse"));
    // The field comparison above showed that move has no "pReverse" entry; a missing flag reads as
    // false.
    EXPECT_FALSE(move->getBoolAttribute("pReverse"));

    // Points count at any depth below their modifier and in any letter case; a missing "y" reads 0.
    CModifierXml* path = root->getChildObject(2);
    ASSERT_EQ(path->getPointCount(), 3u);
    EXPECT_EQ(fieldsOf(path->getPointObject(0)), (Fields{{"x", "0.1"}, {"y", "0.2"}}));
    EXPECT_EQ(fieldsOf(path->getPointObject(1)), (Fields{{"x", "0.3"}, {"y", "0.4"}}));
    EXPECT_EQ(fieldsOf(path->getPointObject(2)), (Fields{{"x", "0.5"}}));
    EXPECT_EQ(path->getPointObject(2)->getFloatAttribute("y"), 0.0f);
    EXPECT_TRUE(path->getPointObject(0)->isDiy());
    EXPECT_EQ(path->getPointObject(3), nullptr);
    // The wrapper's attributes went nowhere.
    EXPECT_EQ(path->getAttributeText("ignored"), "");

    CModifierXml* loop = root->getChildObject(3);
    ASSERT_EQ(loop->getChildCount(), 1u);
    EXPECT_EQ(loop->getChildObject(0)->getModifierType(), 18u);
    EXPECT_EQ(loop->getChildObject(0)->getAttributeText("p3Points"), "0,0;0.5,1;1,0");
    EXPECT_EQ(root->getChildObject(4)->getModifierType(), 28u);
    EXPECT_EQ(root->getChildObject(4)->getIntAttribute("pSeed"), 7);
}

// Attribute texts go in through addAttribute(), without a file, to fix how lists are split: empty
// pieces are skipped, text that is not a number reads as 0, a missing part is 0 and surplus parts
// are dropped. So ",x,2" gives width 0 from the x and height 2, and "1;2,3,4" gives the points
// (1,0) and (2,3).
TEST(ModifierXml, CompoundValues) {
    struct Case {
        const char* size;
        float width, height;
        const char* points;
        std::vector<eng::Vec2> expected;
    };
    const Case cases[] = {
        {"4,3", 4, 3, "0,0;0.5,1;1,0", {{0, 0}, {0.5f, 1}, {1, 0}}},
        {"4,,3", 4, 3, ";;0.25,0.75;;", {{0.25f, 0.75f}}},
        {"", 0, 0, "", {}},
        {"5", 5, 0, "1;2,3,4", {{1, 0}, {2, 3}}},
        {",x,2", 0, 2, ",1", {{1, 0}}},
    };
    for (const Case& c : cases) {
        CModifierXml* modifier = CModifierXml::create(false);
        modifier->addAttribute("modify", {{"pSize", c.size}, {"p3Points", c.points}});
        eng::Size size = modifier->getSizeAttribute("pSize");
        EXPECT_FLOAT_EQ(size.width, c.width) << c.size;
        EXPECT_FLOAT_EQ(size.height, c.height) << c.size;
        std::vector<eng::Vec2> points = modifier->getPointListAttribute("p3Points");
        ASSERT_EQ(points.size(), c.expected.size()) << c.points;
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_FLOAT_EQ(points[i].x, c.expected[i].x) << c.points;
            EXPECT_FLOAT_EQ(points[i].y, c.expected[i].y) << c.points;
        }
    }
}

// Each load gets its own object, because loading adds to what an object already holds.
TEST(ModifierXml, EdgeCaseFiles) {
    // A root alone loads; points inside the root belong to it.
    CModifierXml* rootOnly = CModifierXml::create(false);
    ASSERT_TRUE(rootOnly->loadDataFromFile(modifierFixture("modify-rootonly.xml"), ""));
    EXPECT_EQ(rootOnly->getModifierType(), 6u);
    EXPECT_EQ(rootOnly->getChildObject(0), nullptr);

    CModifierXml* rootPoints = CModifierXml::create(false);
    ASSERT_TRUE(rootPoints->loadDataFromFile(modifierFixture("modify-rootpoints.xml"), ""));
    ASSERT_EQ(rootPoints->getPointCount(), 2u);
    EXPECT_EQ(rootPoints->getPointObject(1)->getIntAttribute("y"), 4);
    EXPECT_EQ(rootPoints->getChildCount(), 0u);

    // A "modify" after the root has ended is lost with all inside it; a point before any
    // modifier is ignored; the wrapper element counts for nothing.
    CModifierXml* topLevel = CModifierXml::create(false);
    ASSERT_TRUE(topLevel->loadDataFromFile(modifierFixture("modify-toplevel.xml"), ""));
    EXPECT_EQ(fieldsOf(topLevel), (Fields{{"type", "SequenceEntitymodify"}}));
    ASSERT_EQ(topLevel->getChildCount(), 1u);
    EXPECT_EQ(topLevel->getChildObject(0)->getModifierType(), 12u);
    EXPECT_EQ(topLevel->getPointCount(), 0u);

    // Element names and type values ignore case; attribute names do not.
    CModifierXml* cased = CModifierXml::create(false);
    ASSERT_TRUE(cased->loadDataFromFile(modifierFixture("modify-case.xml"), ""));
    EXPECT_EQ(cased->getModifierType(), 1u);
    ASSERT_EQ(cased->getChildCount(), 3u);
    EXPECT_EQ(cased->getChildObject(0)->getModifierType(), 6u);
    // The table's count, 33, is one past the last valid index and means that no type matched. This
    // child stored "Type", so a lookup of "type" has no value to work with.
    EXPECT_EQ(cased->getChildObject(1)->getModifierType(), kSpriteModifierTypeCount);
    EXPECT_EQ(cased->getChildObject(1)->getAttributeText("Type"), "Alphamodify");
    EXPECT_EQ(cased->getChildObject(2)->getModifierType(), kSpriteModifierTypeCount);
}

TEST(ModifierXml, FailedLoads) {
    const std::string paths[] = {"", modifierFixture("missing.xml"),
                                 testsupport::fixturePath("theme/empty.xml"),
                                 modifierFixture("modify-none.xml")};
    for (const std::string& path : paths) {
        CModifierXml* modifier = CModifierXml::create(false);
        EXPECT_FALSE(modifier->loadDataFromFile(path, "")) << path;
        EXPECT_EQ(modifier->getDictionary()->count(), 0u) << path;
        EXPECT_EQ(modifier->getChildCount(), 0u) << path;
    }

    // Modifiers that ended before the XML error stay; one still open is never attached.
    testsupport::LogCapture log;
    CModifierXml* broken = CModifierXml::create(false);
    EXPECT_FALSE(broken->loadDataFromFile(modifierFixture("modify-broken.xml"), ""));
    EXPECT_TRUE(log.contains("#### Error : "));
    // A false result does not mean an empty object: the root's attributes and one finished child
    // are there although the load failed, so callers must not treat the two as the same.
    EXPECT_TRUE(broken->isElementSeen());
    EXPECT_EQ(broken->getModifierType(), 1u);
    ASSERT_EQ(broken->getChildCount(), 1u);
    EXPECT_EQ(broken->getChildObject(0)->getModifierType(), 12u);

    // A second load into the same object adds to it: the new root's attributes join the old
    // ones and its children are appended.
    ASSERT_TRUE(broken->loadDataFromFile(modifierFixture("modify-rootpoints.xml"), ""));
    // Type 3, "Pathmodify", takes the place of the earlier 1 because an attribute of the same name
    // is overwritten. The one child below is left from the first load, since this fixture brings
    // two points and no children.
    EXPECT_EQ(broken->getModifierType(), 3u);
    EXPECT_EQ(broken->getAttributeText("pDuration"), "1");
    EXPECT_EQ(broken->getChildCount(), 1u);
    EXPECT_EQ(broken->getPointCount(), 2u);
}

// The single point sits inside the innermost of 10000 modifiers, so the test also shows that a
// point goes to the modifier open at that moment, however deep.
TEST(ModifierXml, DeeplyNestedFileParsesAndReleasesWithoutRecursion) {
    constexpr int kDepth = 10000;
    const std::string path = testsupport::outputPath("modify-deep.xml");
    {
        // The enclosing block ends the stream's life, which flushes and closes the file before the
        // parser opens it.
        std::ofstream file(path);
        for (int i = 0; i < kDepth; ++i)
            file << "<modify type=\"SequenceEntitymodify\" level=\"" << i << "\">";
        file << "<point x=\"1\" y=\"2\"/>";
        for (int i = 0; i < kDepth; ++i) file << "</modify>";
    }
    // Objects still waiting in the pool from earlier tests would be counted now and freed later,
    // putting the baseline too high.
    eng::AutoreleasePool::current().drain();
    const std::size_t baseline = eng::Ref::liveObjectCount();

    // Plain new leaves the test with a reference of its own, so the next drain cannot take the
    // tree away; release() gives it back at the end.
    auto* root = new CModifierXml(false);
    ASSERT_TRUE(root->loadDataFromFile(path, ""));
    eng::AutoreleasePool::current().drain();  // the tree alone holds its records now
    CModifierXml* node = root;
    // Counting starts at 1 for the root, so a full walk ends at 10000 with node on the innermost
    // record, whose level is 9999.
    int depth = 1;
    while (CModifierXml* child = node->getChildObject(0)) {
        EXPECT_EQ(child->getParent(), node);
        // A count of 1 means that the parent's list is the sole owner. The link back to the parent
        // must not retain, or parent and child would keep each other alive and the tree would not
        // be freed.
        EXPECT_EQ(child->getReferenceCount(), 1u);
        node = child;
        ++depth;
    }
    EXPECT_EQ(depth, kDepth);
    EXPECT_EQ(node->getIntAttribute("level"), kDepth - 1);
    EXPECT_EQ(node->getPointCount(), 1u);

    root->release();
    eng::AutoreleasePool::current().drain();
    EXPECT_EQ(eng::Ref::liveObjectCount(), baseline);
}

TEST(ModifierXml, VeryDeepTreeReleasesIteratively) {
    // Deep enough that a recursive release would overflow the default stack.
    constexpr int kDepth = 300000;
    eng::AutoreleasePool::current().drain();
    const std::size_t baseline = eng::Ref::liveObjectCount();
    auto* root = new CModifierXml(false);
    CModifierXml* node = root;
    for (int i = 0; i < kDepth; ++i) {
        // The new child starts with one reference and addChildObject() adds the tree's own, so
        // release() hands it over. The plain pointer kept in node stays valid because the chain up
        // to root holds it.
        auto* child = new CModifierXml(false);
        child->setParent(node);
        node->addChildObject(child);
        child->release();
        node = child;
    }
    eng::AutoreleasePool::current().drain();
    // A child kept beyond its tree outlives it and forgets the released parent.
    eng::RefPtr<CModifierXml> kept = root->getChildObject(0)->getChildObject(0);
    // Frees the root and its first child. The second child survives with the 299998 records below
    // it, and its parent pointer has to be cleared because it would otherwise point at freed
    // memory.
    root->release();
    EXPECT_EQ(kept->getParent(), nullptr);
    ASSERT_NE(kept->getChildObject(0), nullptr);
    EXPECT_EQ(kept->getChildObject(0)->getParent(), kept.get());
    // Dropping the last reference frees the remaining 299999 records. No drain follows, so the
    // count also proves that they are destroyed at once and not left to the pool.
    kept = nullptr;
    EXPECT_EQ(eng::Ref::liveObjectCount(), baseline);
}

}  // namespace
