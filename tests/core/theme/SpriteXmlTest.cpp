/*
 * Checks how a sprite file becomes one CSpriteXml record with its resource, click and body
 * sections stored below it. Each test loads into a fresh object, then reads text entries through
 * getAttributeText() or fieldsOf() and section records through getResourceInfo(), getClickInfo()
 * or getObject(). Texts and sections share one dictionary, so a name can lead to either kind. A
 * load that fails part way still leaves readable records, which is why the return value and the
 * contents are checked separately.
 */
#include "core/theme/CClickEventInfo.h"
#include "core/theme/CResourceImageInfo.h"
#include "core/theme/CSpriteXml.h"

#include "tests/support/Fixtures.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using Fields = std::map<std::string, std::string>;

std::string spriteFixture(const std::string& name) {
    return testsupport::fixturePath("theme/sprite/" + name);
}

// Gathers the text entries alone, so a test can compare all attributes of a record at once and
// notice an unexpected one. Section records fail the cast and are skipped, so they have to be
// looked up by name instead. The record is dereferenced without a check and must not be null.
Fields fieldsOf(const CXmlData* record) {
    Fields fields;
    for (const auto& entry : *record->getDictionary())
        if (auto* text = dynamic_cast<eng::String*>(entry.value.get()))
            fields[entry.textKey] = text->getString();
    return fields;
}

TEST(SpriteXml, FullSpriteFileRoundTrips) {
    CSpriteXml* sprite = CSpriteXml::create(false);
    ASSERT_TRUE(sprite->loadDataFromFile(spriteFixture("Sprite.xml"), ""));
    // The text of the "modify" element replaced the root attribute; stray text elsewhere is ignored.
    EXPECT_EQ(fieldsOf(sprite), (Fields{{"type", "Senior"}, {"name", "clock"}, {"modify", "move.xml"}}));

    CResourceInfo* resources = sprite->getResourceInfo();
    ASSERT_NE(resources, nullptr);
    EXPECT_EQ(fieldsOf(resources), (Fields{{"note", "resources"}}));
    ASSERT_EQ(resources->getChildCount(), 3u);
    // Items keep document order and hold each attribute as raw text. An empty value is an entry
    // too: "as" is expected here with "", and a record without it would not compare equal.
    EXPECT_EQ(fieldsOf(resources->getChildObject(0)), (Fields{{"as", ""},
                                                              {"src", "face.png"},
                                                              {"x", "10"},
                                                              {"y", "20"},
                                                              {"scale", "1.5"},
                                                              {"zOrder", "2"},
                                                              {"rotate", "45"},
                                                              {"modify", "spin.xml"},
                                                              {"mission", "hand=SHOW,GOTO=app"},
                                                              {"name", "face"},
                                                              {"visible", "false"}}));
    EXPECT_EQ(fieldsOf(resources->getChildObject(1)), (Fields{{"as", "Animated"},
                                                              {"src", "grid.png"},
                                                              {"col", "4"},
                                                              {"row", "2"},
                                                              {"firstIndex", "1"},
                                                              {"lastIndex", "3"},
                                                              {"eachDuration", "100,200,300"},
                                                              {"duration", "50"},
                                                              {"loop", "true"},
                                                              {"stopFrames", "true"},
                                                              {"width", "64"},
                                                              {"height", "32"}}));
    EXPECT_EQ(fieldsOf(resources->getChildObject(2)),
              (Fields{{"as", "HourHand"}, {"src", "hour.png"}, {"pCenterX", "0.5"}, {"pCenterY", "0.9"}}));
    EXPECT_EQ(resources->getChildObject(3), nullptr);
    // Numbers are converted when asked for; the stored entry stays the text "4".
    EXPECT_EQ(resources->getChildObject(1)->getIntAttribute("col"), 4);
    EXPECT_FLOAT_EQ(resources->getChildObject(2)->getFloatAttribute("pCenterY"), 0.9f);

    CClickInfo* clicks = sprite->getClickInfo();
    ASSERT_NE(clicks, nullptr);
    EXPECT_EQ(fieldsOf(clicks), (Fields{{"note", "clicks"}}));
    ASSERT_EQ(clicks->getChildCount(), 2u);
    EXPECT_EQ(fieldsOf(clicks->getChildObject(0)),
              (Fields{{"type", "modify"}, {"src", "jump.xml"}, {"stopmodify", "true"}}));
    EXPECT_EQ(fieldsOf(clicks->getChildObject(1)), (Fields{{"type", "both"},
                                                           {"src", "wave.xml"},
                                                           {"firstIndex", "0"},
                                                           {"lastIndex", "2"},
                                                           {"eachDuration", "10,20,30"},
                                                           {"loopCount", "2"},
                                                           {"link", "dog"},
                                                           {"triggerModel", "link"}}));
    EXPECT_EQ(clicks->getChildObject(2), nullptr);
    // This click has no "stopmodify" entry, and a missing number reads as 0.
    EXPECT_EQ(clicks->getChildObject(1)->getIntAttribute("stopmodify"), 0);

    // The body definition keeps its own attributes; what is inside it is dropped.
    auto* body = dynamic_cast<CB2BodyDefInfo*>(sprite->getObject("b2BodyDef"));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(fieldsOf(body), (Fields{{"density", "1"}}));
    // The "modify" element left a text and not a record, so an object lookup under that name finds
    // nothing.
    EXPECT_EQ(sprite->getObject("modify"), nullptr);
    // Six entries are the three texts "type", "name" and "modify" plus the three section records.
    // Anything stored from inside the body definition would raise the count.
    EXPECT_EQ(sprite->getDictionary()->count(), 6u);
}

TEST(SpriteXml, ElementNamesIgnoreCaseButSectionsKeepTheirSpelling) {
    CSpriteXml* sprite = CSpriteXml::create(false);
    ASSERT_TRUE(sprite->loadDataFromFile(spriteFixture("sprite-case.xml"), ""));
    // The type text is stored as written; builders compare it ignoring case.
    EXPECT_EQ(sprite->getAttributeText("type"), "static");
    // No "modify" element: the root attribute stands.
    EXPECT_EQ(sprite->getAttributeText("modify"), "only-attribute.xml");
    // "RES" and "Click" open sections but are stored under the spelling used in the file, which
    // these two getters do not match. The records exist all the same, as the lookups by exact name
    // show.
    EXPECT_EQ(sprite->getResourceInfo(), nullptr);
    EXPECT_EQ(sprite->getClickInfo(), nullptr);
    auto* resources = dynamic_cast<CResourceInfo*>(sprite->getObject("RES"));
    ASSERT_NE(resources, nullptr);
    // A section without items still gets its record, so an existing section says nothing about
    // having a first child.
    EXPECT_EQ(resources->getChildCount(), 0u);
    auto* clicks = dynamic_cast<CClickInfo*>(sprite->getObject("Click"));
    ASSERT_NE(clicks, nullptr);
    EXPECT_EQ(clicks->getChildCount(), 0u);
    EXPECT_NE(dynamic_cast<CB2BodyDefInfo*>(sprite->getObject("B2BODYDEF")), nullptr);
}

TEST(SpriteXml, ItemsAtAnyDepthAndSectionsThatReplaceOrClose) {
    CSpriteXml* sprite = CSpriteXml::create(false);
    ASSERT_TRUE(sprite->loadDataFromFile(spriteFixture("sprite-nesting.xml"), ""));
    // Every element inside "res", at any depth, is an item, until an inner section closes it.
    CResourceInfo* resources = sprite->getResourceInfo();
    ASSERT_NE(resources, nullptr);
    ASSERT_EQ(resources->getChildCount(), 3u);
    EXPECT_EQ(resources->getChildObject(0)->getAttributeText("src"), "one.png");
    // The second item takes its place in the list although its "src" and "scale" read as empty and
    // 0, so code that walks the items has to expect such entries.
    EXPECT_EQ(resources->getChildObject(1)->getAttributeText("src"), "");
    EXPECT_EQ(resources->getChildObject(1)->getFloatAttribute("scale"), 0.0f);
    EXPECT_EQ(resources->getChildObject(2)->getAttributeText("src"), "deep.png");
    EXPECT_FLOAT_EQ(resources->getChildObject(2)->getFloatAttribute("scale"), 2.0f);
    // The "click" inside "res" was a section of its own; each later "click" replaced the one
    // before it together with its items.
    CClickInfo* clicks = sprite->getClickInfo();
    ASSERT_NE(clicks, nullptr);
    ASSERT_EQ(clicks->getChildCount(), 2u);
    EXPECT_EQ(clicks->getChildObject(0)->getAttributeText("type"), "second");
    EXPECT_EQ(clicks->getChildObject(1)->getAttributeText("type"), "third");
    // A later "modify" text replaces an earlier one; an element inside it changes nothing.
    EXPECT_EQ(sprite->getAttributeText("modify"), "second.xml");
}

TEST(SpriteXml, MidFileErrorKeepsTheRecordsReadBeforeIt) {
    testsupport::LogCapture log;
    CSpriteXml* sprite = CSpriteXml::create(false);
    EXPECT_FALSE(sprite->loadDataFromFile(spriteFixture("sprite-broken.xml"), "rel"));
    EXPECT_TRUE(log.contains("#### Error : "));
    // The line of the error stays on the object after the load returns, so it can be read once the
    // failure is known.
    EXPECT_EQ(sprite->getLastErrorLine(), 4u);
    ASSERT_NE(sprite->getResourceInfo(), nullptr);
    EXPECT_EQ(sprite->getResourceInfo()->getChildObject(0)->getAttributeText("src"), "kept.png");
    // The relation path given to the load reaches the items even when the file turns out to be
    // broken.
    EXPECT_EQ(sprite->getResourceInfo()->getChildObject(0)->getRelationPath()->getString(), "rel");
    EXPECT_EQ(sprite->getAttributeText("modify"), "kept.xml");
    ASSERT_NE(sprite->getClickInfo(), nullptr);
    EXPECT_EQ(sprite->getClickInfo()->getChildCount(), 1u);
}

TEST(SpriteXml, MissingAndEmptyFilesFail) {
    // An empty path, a missing file and a file without content are treated alike: the load returns
    // false and the dictionary holds nothing, not even an empty section.
    const std::string paths[] = {"", spriteFixture("missing.xml"),
                                 testsupport::fixturePath("theme/empty.xml")};
    for (const std::string& path : paths) {
        CSpriteXml* sprite = CSpriteXml::create(false);
        EXPECT_FALSE(sprite->loadDataFromFile(path, "")) << path;
        EXPECT_EQ(sprite->getDictionary()->count(), 0u) << path;
    }
}

}  // namespace
