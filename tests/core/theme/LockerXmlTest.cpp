/*
 * Loads small locker XML fixtures through CLockerXml and checks the tree of records that comes
 * out. The root attributes and the sections end up in one dictionary on the locker, and the items
 * hang from their section, so the tests load first, fetch a section through its getter, and then
 * compare its children. Most comparisons take a record's whole set of attribute strings, which
 * makes an unexpected extra attribute fail as surely as a missing one. The origin of a record
 * comes from two places, the flag given to create and the relation path given to each load. The
 * last tests reuse one locker for two loads, because the dictionary outlives a load while the open
 * section does not.
 */
#include "core/theme/CDecorationEffectInfo.h"
#include "core/theme/CDecorationSpriteInfo.h"
#include "core/theme/CDecorationTextInfo.h"
#include "core/theme/CLockerXml.h"

#include "tests/support/Fixtures.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using Fields = std::map<std::string, std::string>;

std::string lockerFixture(const std::string& name) {
    return testsupport::fixturePath("theme/locker/" + name);
}

// Every attribute string of a record, so a test states all of a record's fields at once.
Fields fieldsOf(const CXmlData* record) {
    // The record is dereferenced without a null check, so callers make sure it exists first.
    // Entries that are not strings are skipped by the cast, which matters for the root: its
    // dictionary also holds the section records, and they must not show up as fields.
    Fields fields;
    for (const auto& entry : *record->getDictionary())
        if (auto* text = dynamic_cast<eng::String*>(entry.value.get()))
            fields[entry.textKey] = text->getString();
    return fields;
}

// An ASSERT that fails here leaves this helper only, not the test that called it. It still keeps
// the two lines after it from dereferencing null.
void expectOrigin(const CXmlData* record, bool diy, const std::string& relation) {
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->isDiy(), diy);
    EXPECT_EQ(record->getRelationPath()->getString(), relation);
}

TEST(LockerXml, FullLockerFileRoundTrips) {
    // The capture has to exist before the load, since the line checked below is written while the
    // file is being parsed.
    testsupport::LogCapture log;
    CLockerXml* locker = CLockerXml::create(false);
    ASSERT_TRUE(locker->loadDataFromFile(lockerFixture("lwp.xml"), ""));
    EXPECT_TRUE(log.contains("CLockerXml::loadDataFromFile parse. is true"));

    // The map shows just the two root attributes although four section records sit in the same
    // dictionary, as fieldsOf passes over anything that is not a string.
    EXPECT_EQ(fieldsOf(locker), (Fields{{"width", "720"}, {"height", "1280"}}));
    EXPECT_EQ(locker->getIntAttribute("width"), 720);
    EXPECT_EQ(locker->getIntAttribute("height"), 1280);

    CBackgroundInfo* background = locker->getBackgroundInfo();
    ASSERT_NE(background, nullptr);
    // Values are stored as the text of the file and converted when asked for: the duration stays
    // "2.5" here and becomes 2.5f only through getFloatAttribute.
    EXPECT_EQ(fieldsOf(background),
              (Fields{{"type", "Image"}, {"duration", "2.5"}, {"modify", "bgmove.xml"}}));
    EXPECT_FLOAT_EQ(background->getFloatAttribute("duration"), 2.5f);
    // ASSERT rather than EXPECT, because the following lines hand the children to fieldsOf, which
    // needs them non-null.
    ASSERT_EQ(background->getImageChildCount(), 2u);
    EXPECT_EQ(fieldsOf(background->getImageChildObject(0)),
              (Fields{{"src", "bg1.jpg"}, {"width", "720"}, {"height", "1280"}, {"x", "0.5"}}));
    EXPECT_EQ(fieldsOf(background->getImageChildObject(1)),
              (Fields{{"src", "bg2.jpg"}, {"width", "1080"}, {"height", "1920"}, {"x", "0.25"}}));
    // An index equal to the count gives null instead of reading past the end. The sprite and video
    // getters also give null, as this background has type "Image".
    EXPECT_EQ(background->getImageChildObject(2), nullptr);
    EXPECT_EQ(background->getSpriteChildObject(0), nullptr);
    EXPECT_EQ(background->getBackgroundVideoInfo(), nullptr);

    CEffectInfo* effects = locker->getEffectInfo();
    ASSERT_NE(effects, nullptr);
    // A section keeps its own attributes apart from those of its items, so "note" appears here and
    // in none of the children.
    EXPECT_EQ(fieldsOf(effects), (Fields{{"note", "effects"}}));
    ASSERT_EQ(effects->getChildCount(), 2u);
    EXPECT_EQ(fieldsOf(effects->getChildObject(0)), (Fields{{"src", "snow.plist"},
                                                            {"x", "0.5"},
                                                            {"y", "0.1"},
                                                            {"scale", "1.5"},
                                                            {"globalEffect", "Particle"},
                                                            {"positionType", "Grouped"}}));
    // An empty "globalEffect" is still a key in the record. Dropping it from the expected map
    // would fail the comparison, even though getAttributeText would read "" in both cases.
    EXPECT_EQ(fieldsOf(effects->getChildObject(1)), (Fields{{"src", "stars"},
                                                            {"x", "0.2"},
                                                            {"y", "0.3"},
                                                            {"scale", "0"},
                                                            {"globalEffect", ""},
                                                            {"positionType", "Relative"}}));
    EXPECT_EQ(effects->getChildObject(2), nullptr);

    // The "eff" inside "decorate" is an item, and the section stays open for the text after it;
    // items carry the root's size, never their own; unknown item names are dropped.
    CDecorationInfo* decorations = locker->getDecorationInfo();
    ASSERT_NE(decorations, nullptr);
    EXPECT_EQ(fieldsOf(decorations), (Fields{{"note", "decorations"}}));
    ASSERT_EQ(decorations->getChildCount(), 4u);
    // Decorations of different kinds share one list in file order, so a child comes back as plain
    // CXmlData. The C++ type and the kind number are two separate ways to tell them apart, and
    // both must agree.
    CXmlData* sprite = decorations->getChildObject(0);
    EXPECT_NE(dynamic_cast<CDecorationSpriteInfo*>(sprite), nullptr);
    EXPECT_EQ(CDecorationFlag::decorationKindOf(sprite), kDecorationSprite);
    EXPECT_EQ(fieldsOf(sprite), (Fields{{"src", "cat"},
                                        {"x", "0.3"},
                                        {"y", "0.6"},
                                        {"width", "720"},
                                        {"height", "1280"},
                                        {"name", "cat"},
                                        {"globalEffect", "Ripple"}}));
    CXmlData* effect = decorations->getChildObject(1);
    EXPECT_NE(dynamic_cast<CDecorationEffectInfo*>(effect), nullptr);
    EXPECT_EQ(CDecorationFlag::decorationKindOf(effect), kDecorationEffect);
    // The same sort of item gets two more fields here than in the "eff" section: "width" and
    // "height", taken from the root as 720 and 1280.
    EXPECT_EQ(fieldsOf(effect), (Fields{{"src", "fire.plist"},
                                        {"x", "0.4"},
                                        {"y", "0.7"},
                                        {"scale", "2"},
                                        {"globalEffect", "Particle"},
                                        {"positionType", "Free"},
                                        {"width", "720"},
                                        {"height", "1280"}}));
    CXmlData* text = decorations->getChildObject(2);
    EXPECT_NE(dynamic_cast<CDecorationTextInfo*>(text), nullptr);
    EXPECT_EQ(CDecorationFlag::decorationKindOf(text), kDecorationText);
    // A bare ampersand is not allowed in XML text, so "Hello & bye" is the decoded form and not
    // the characters as they stand in the file.
    EXPECT_EQ(fieldsOf(text), (Fields{{"name", "myText"},
                                      {"src", "text_wave"},
                                      {"content", "Hello & bye"},
                                      {"fontsize", "36"},
                                      {"fontname", "Sans"},
                                      {"x", "0.5"},
                                      {"y", "0.2"},
                                      {"width", "720"},
                                      {"height", "1280"}}));
    EXPECT_EQ(text->getIntAttribute("fontsize"), 36);
    CXmlData* capitalised = decorations->getChildObject(3);
    EXPECT_EQ(CDecorationFlag::decorationKindOf(capitalised), kDecorationSprite);
    // This sprite has no "globalEffect" key at all, unlike the first one, which shows that
    // optional attributes of a sprite are not filled in with empty text.
    EXPECT_EQ(fieldsOf(capitalised), (Fields{{"src", "dog"},
                                             {"x", "0.1"},
                                             {"y", "0.9"},
                                             {"name", "dog"},
                                             {"width", "720"},
                                             {"height", "1280"}}));
    EXPECT_EQ(decorations->getChildObject(4), nullptr);
    // A record that is not a decoration gives -1, so callers can pass any record and test the
    // result.
    EXPECT_EQ(CDecorationFlag::decorationKindOf(background), -1);

    CTouchEffect* touch = locker->getTouchEffect();
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(fieldsOf(touch), (Fields{{"type", "water"}}));

    // Sections are records, not attributes; nothing else was stored in the root.
    EXPECT_EQ(locker->getDictionary()->count(), 6u);
    // The six entries are the two root attributes plus the four sections. Asking for a section's
    // key as an attribute yields a string object with empty text, not null.
    EXPECT_EQ(locker->getAttribute("bg")->getString(), "");
    // The casts give the braced list one element type, which the loop needs to deduce it.
    for (const CXmlData* record : {static_cast<CXmlData*>(background), static_cast<CXmlData*>(effects),
                                   static_cast<CXmlData*>(decorations), sprite, effect, text,
                                   static_cast<CXmlData*>(background->getImageChildObject(0))})
        expectOrigin(record, false, "");
}

TEST(LockerXml, BackgroundItemsFollowTheBackgroundType) {
    CLockerXml* parallax = CLockerXml::create(false);
    ASSERT_TRUE(parallax->loadDataFromFile(lockerFixture("lwp-parallax.xml"), ""));
    CBackgroundInfo* sprites = parallax->getBackgroundInfo();
    ASSERT_NE(sprites, nullptr);
    EXPECT_EQ(sprites->getImageChildCount(), 0u);
    ASSERT_EQ(sprites->getSpriteChildCount(), 2u);
    // The heights 600 and 300 differ between the two sprites, so background sprites keep a size of
    // their own, unlike decorations, which take the root's.
    EXPECT_EQ(fieldsOf(sprites->getSpriteChildObject(0)),
              (Fields{{"src", "hills"}, {"fitHeight", "true"}, {"width", "1080"}, {"height", "600"}}));
    EXPECT_EQ(fieldsOf(sprites->getSpriteChildObject(1)),
              (Fields{{"src", "clouds"}, {"fitHeight", ""}, {"width", "1080"}, {"height", "300"}}));
    EXPECT_EQ(sprites->getBackgroundVideoInfo(), nullptr);

    // Only the second video item stays, and it carries the root's size (an absent root
    // attribute would be written as empty text).
    CLockerXml* video = CLockerXml::create(false);
    ASSERT_TRUE(video->loadDataFromFile(lockerFixture("lwp-video.xml"), ""));
    CBackgroundInfo* videoBackground = video->getBackgroundInfo();
    ASSERT_NE(videoBackground, nullptr);
    ASSERT_NE(videoBackground->getBackgroundVideoInfo(), nullptr);
    EXPECT_EQ(fieldsOf(videoBackground->getBackgroundVideoInfo()),
              (Fields{{"src", "second.mp4"}, {"width", "720"}, {"height", "1280"}}));
    EXPECT_EQ(videoBackground->getImageChildCount(), 0u);
    EXPECT_EQ(videoBackground->getSpriteChildCount(), 0u);

    // Without a type every element inside "bg" is an image, whatever it is called.
    CLockerXml* untyped = CLockerXml::create(false);
    ASSERT_TRUE(untyped->loadDataFromFile(lockerFixture("lwp-notype.xml"), ""));
    CBackgroundInfo* images = untyped->getBackgroundInfo();
    ASSERT_NE(images, nullptr);
    // The third image has an empty "src" and still counts, so an item without a source is kept and
    // holds its place in the order.
    ASSERT_EQ(images->getImageChildCount(), 4u);
    const char* sources[] = {"a.png", "b.mp4", "", "c.png"};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(images->getImageChildObject(i)->getAttributeText("src"), sources[i]) << i;
    EXPECT_EQ(images->getBackgroundVideoInfo(), nullptr);
}

TEST(LockerXml, ElementNamesIgnoreCaseButSectionsKeepTheirSpelling) {
    CLockerXml* locker = CLockerXml::create(false);
    ASSERT_TRUE(locker->loadDataFromFile(lockerFixture("lwp-case.xml"), ""));
    // Root attributes are case-sensitive keys.
    EXPECT_EQ(locker->getAttributeText("Width"), "1");
    // "Width" and "width" live side by side as two entries. A key with no text reads as "" and as
    // the number 0, so a caller cannot tell a missing height from a zero one this way.
    EXPECT_EQ(locker->getAttributeText("width"), "720");
    EXPECT_EQ(locker->getAttributeText("height"), "");
    EXPECT_EQ(locker->getIntAttribute("height"), 0);
    // The sections opened, but under the spelling of the file; their items found no section.
    EXPECT_EQ(locker->getBackgroundInfo(), nullptr);
    EXPECT_EQ(locker->getEffectInfo(), nullptr);
    EXPECT_EQ(locker->getDecorationInfo(), nullptr);
    // getObject takes the key exactly as spelled, which is the way to reach a section that the
    // fixed getters do not find. The cast also proves that the entry is a real section record and
    // not a string.
    auto* background = dynamic_cast<CBackgroundInfo*>(locker->getObject("BG"));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getSpriteChildCount(), 0u);
    auto* effects = dynamic_cast<CEffectInfo*>(locker->getObject("Eff"));
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(effects->getChildCount(), 0u);
    EXPECT_NE(dynamic_cast<CDecorationInfo*>(locker->getObject("DECORATE")), nullptr);
    // The root attribute "bg" was not replaced, as the section went under "BG".
    EXPECT_EQ(locker->getAttributeText("bg"), "attribute");
}

TEST(LockerXml, SectionsDoNotNestAndLaterSectionsReplaceEarlierOnes) {
    CLockerXml* locker = CLockerXml::create(false);
    ASSERT_TRUE(locker->loadDataFromFile(lockerFixture("lwp-nesting.xml"), ""));
    // A root attribute named like a section is replaced by the section record.
    EXPECT_EQ(locker->getAttribute("bg")->getString(), "");
    CBackgroundInfo* background = locker->getBackgroundInfo();
    ASSERT_NE(background, nullptr);
    ASSERT_EQ(background->getImageChildCount(), 1u);
    EXPECT_EQ(background->getImageChildObject(0)->getAttributeText("src"), "one.png");
    // The "eff" inside "bg" was a section of its own; the last "eff" replaced it and the first.
    CEffectInfo* effects = locker->getEffectInfo();
    ASSERT_NE(effects, nullptr);
    // Replacing a section drops its children with it. Merging would have left items of the earlier
    // "eff" sections in this list, giving more than two.
    ASSERT_EQ(effects->getChildCount(), 2u);
    EXPECT_EQ(effects->getChildObject(0)->getAttributeText("src"), "second.plist");
    EXPECT_EQ(effects->getChildObject(1)->getAttributeText("src"), "third.plist");
    CDecorationInfo* decorations = locker->getDecorationInfo();
    ASSERT_NE(decorations, nullptr);
    ASSERT_EQ(decorations->getChildCount(), 1u);
    CXmlData* text = decorations->getChildObject(0);
    // For a text, "content", "fontsize" and the position are stored only if the file gives them,
    // while the root's size is always added. The getters below therefore fall back to "", 0 and
    // 0.0f.
    EXPECT_EQ(fieldsOf(text), (Fields{{"name", "plain"}, {"width", "720"}, {"height", "1280"}}));
    EXPECT_EQ(text->getAttributeText("content"), "");
    EXPECT_EQ(text->getIntAttribute("fontsize"), 0);
    EXPECT_EQ(text->getFloatAttribute("x"), 0.0f);
}

TEST(LockerXml, RootOnlyFileLoadsWithoutSections) {
    CLockerXml* locker = CLockerXml::create(false);
    ASSERT_TRUE(locker->loadDataFromFile(lockerFixture("lwp-rootonly.xml"), ""));
    EXPECT_EQ(locker->getIntAttribute("width"), 720);
    // A load can succeed and still leave sections out, so a null from these getters is a normal
    // result that callers must handle.
    EXPECT_EQ(locker->getBackgroundInfo(), nullptr);
    EXPECT_EQ(locker->getEffectInfo(), nullptr);
    EXPECT_EQ(locker->getDecorationInfo(), nullptr);
    EXPECT_EQ(locker->getTouchEffect(), nullptr);
}

TEST(LockerXml, EveryRecordCarriesTheParsersOrigin) {
    CLockerXml* locker = CLockerXml::create(true);
    ASSERT_TRUE(locker->loadDataFromFile(lockerFixture("lwp.xml"), "diy/background/sea/resource"));
    const std::string relation = "diy/background/sea/resource";
    expectOrigin(locker, true, relation);
    CBackgroundInfo* background = locker->getBackgroundInfo();
    expectOrigin(background, true, relation);
    expectOrigin(background->getImageChildObject(1), true, relation);
    expectOrigin(locker->getEffectInfo(), true, relation);
    expectOrigin(locker->getEffectInfo()->getChildObject(0), true, relation);
    // The loop covers the sprite, effect and text kinds, as the origin has to reach items of each
    // type.
    for (std::size_t i = 0; i < 4; ++i)
        expectOrigin(locker->getDecorationInfo()->getChildObject(i), true, relation);
    expectOrigin(locker->getTouchEffect(), true, relation);
    EXPECT_EQ(background->getResourceSegment(), relation);
}

// Records say where they were read, so that the builders' error lines can name the line.
TEST(LockerXml, RecordsRememberTheirFileLineAndSchemaElement) {
    CLockerXml* locker = CLockerXml::create(false);
    const std::string file = lockerFixture("lwp.xml");
    ASSERT_TRUE(locker->loadDataFromFile(file, ""));
    CBackgroundInfo* background = locker->getBackgroundInfo();
    CDecorationInfo* decorations = locker->getDecorationInfo();
    // The numbers are the positions of the elements in lwp.xml. Adding or removing a line in that
    // fixture shifts them, and this table has to follow.
    const struct {
        const CXmlData* record;
        unsigned long line;
        ThemeElement element;
    } cases[] = {
        {locker, 2, ThemeElement::LockerRoot},
        {background, 3, ThemeElement::Background},
        {background->getImageChildObject(1), 5, ThemeElement::BackgroundImage},
        {locker->getEffectInfo()->getChildObject(1), 9, ThemeElement::EffectItem},
        {decorations->getChildObject(0), 12, ThemeElement::DecorationSprite},
        {decorations->getChildObject(2), 14, ThemeElement::DecorationText},
        {decorations->getChildObject(3), 16, ThemeElement::DecorationSprite},
        {locker->getTouchEffect(), 18, ThemeElement::TouchEffect},
    };
    for (const auto& c : cases) {
        // Adds the expected line to failure messages, which tells the rows of the table apart.
        SCOPED_TRACE(c.line);
        ASSERT_NE(c.record, nullptr);
        EXPECT_EQ(c.record->getSourceFile(), file);
        EXPECT_EQ(c.record->getSourceLine(), c.line);
        EXPECT_EQ(c.record->getSchemaElement(), c.element);
    }
    // A clone is still the record read there: a DIY copy names its sub-theme's file.
    CBackgroundImageInfo* copy = background->getImageChildObject(1)->clone();
    EXPECT_EQ(copy->getSourceFile(), file);
    EXPECT_EQ(copy->getSourceLine(), 5u);
    EXPECT_EQ(copy->getSchemaElement(), ThemeElement::BackgroundImage);
    // A record made directly, without a parser, has an empty file name.
    EXPECT_EQ(CBackgroundImageInfo::create()->getSourceFile(), "");
}

TEST(LockerXml, FailedLoadsLogAndKeepWhatWasRead) {
    struct Case {
        const char* path;
        const char* expectedLine;
    };
    // These strings need names because the table keeps only their c_str() pointers, which would
    // dangle if they came from temporaries.
    const std::string missing = lockerFixture("missing.xml");
    const std::string empty = lockerFixture("empty.xml");
    const Case cases[] = {
        {"", "CLockerXml::loadDataFromFile szXmlFile is false"},
        {missing.c_str(), "CLockerXml::loadDataFromFile end is false"},
        {empty.c_str(), "CLockerXml::loadDataFromFile end is false"},
    };
    for (const Case& c : cases) {
        // A new capture for each case matters here: two cases expect the same line, and a shared
        // log would let the first one satisfy the second.
        testsupport::LogCapture log;
        CLockerXml* locker = CLockerXml::create(false);
        EXPECT_FALSE(locker->loadDataFromFile(c.path, "")) << c.path;
        EXPECT_TRUE(log.contains(c.expectedLine)) << c.path;
        EXPECT_EQ(locker->getDictionary()->count(), 0u) << c.path;
    }

    testsupport::LogCapture log;
    CLockerXml* locker = CLockerXml::create(false);
    EXPECT_FALSE(locker->loadDataFromFile(lockerFixture("lwp-broken.xml"), ""));
    EXPECT_TRUE(log.contains("CLockerXml::loadDataFromFile end is false"));
    EXPECT_TRUE(log.contains("#### Error : "));
    // The failure does not undo the parse. What came before the error, the width, one image and
    // one effect, is still readable after loadDataFromFile has returned false.
    EXPECT_EQ(locker->getIntAttribute("width"), 720);
    ASSERT_NE(locker->getBackgroundInfo(), nullptr);
    EXPECT_EQ(locker->getBackgroundInfo()->getImageChildObject(0)->getAttributeText("src"), "kept.png");
    ASSERT_NE(locker->getEffectInfo(), nullptr);
    ASSERT_EQ(locker->getEffectInfo()->getChildCount(), 1u);
    EXPECT_EQ(locker->getEffectInfo()->getChildObject(0)->getAttributeText("src"), "kept.plist");

    // The broken file left the effects section open; the locker starts every load outside
    // any section, so an item under an unknown root finds no section.
    EXPECT_EQ(locker->getCurrentSection(), 1u);
    // If the section had stayed open across loads, the item would have joined the kept effects
    // record and the count below would no longer be 1.
    EXPECT_TRUE(locker->loadDataFromFile(lockerFixture("lwp-other-root.xml"), ""));
    EXPECT_EQ(locker->getEffectInfo()->getChildCount(), 1u);
}

TEST(LockerXml, SecondLoadAddsToTheDictionary) {
    CLockerXml* locker = CLockerXml::create(false);
    ASSERT_TRUE(locker->loadDataFromFile(lockerFixture("lwp.xml"), ""));
    ASSERT_TRUE(locker->loadDataFromFile(lockerFixture("lwp-parallax.xml"), "second"));
    // Root attributes and "bg" come from the second file, the other sections stay.
    EXPECT_EQ(locker->getIntAttribute("width"), 1080);
    ASSERT_NE(locker->getBackgroundInfo(), nullptr);
    // The new "bg" takes the place of the old one as a whole: the two images of the first file are
    // gone and the two sprites stand alone.
    EXPECT_EQ(locker->getBackgroundInfo()->getSpriteChildCount(), 2u);
    EXPECT_EQ(locker->getBackgroundInfo()->getImageChildCount(), 0u);
    EXPECT_EQ(locker->getBackgroundInfo()->getRelationPath()->getString(), "second");
    ASSERT_NE(locker->getEffectInfo(), nullptr);
    EXPECT_EQ(locker->getEffectInfo()->getChildCount(), 2u);
    // A record keeps the relation path of the load that read it. The effects from the first file
    // still have "", while the locker itself takes the path of the latest load.
    EXPECT_EQ(locker->getEffectInfo()->getRelationPath()->getString(), "");
    EXPECT_EQ(locker->getDecorationInfo()->getChildCount(), 4u);
    EXPECT_NE(locker->getTouchEffect(), nullptr);
    EXPECT_EQ(locker->getRelationPath()->getString(), "second");
}

}  // namespace
