/*
 * Checks the XML record, its number conversion, the name tables and the section loader. The record
 * tests fill one dictionary with attributes and sections and read it back through separate
 * getters. The loader tests use a small subclass with two section names: during a load the loader
 * calls its hooks element by element, and the hooks log each call and store attributes and child
 * records in the probe itself. The tests then compare that log and the stored data, including what
 * is left after a load that fails.
 */
#include "core/theme/CSectionXml.h"
#include "core/theme/CXmlData.h"
#include "core/theme/ThemeTables.h"

#include "tests/support/Fixtures.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>

namespace {

using Attributes = eng::SAXDelegate::Attributes;

TEST(XmlData, AttributesAndSectionsShareOneDictionary) {
    CXmlData* record = CXmlData::create();
    record->addAttribute("any", Attributes{{"width", "720"}, {"Width", "1"}, {"name", "a&b"}});
    record->setObject("bg", CXmlData::create());

    EXPECT_EQ(record->getAttribute("width")->getString(), "720");
    EXPECT_EQ(record->getAttribute("Width")->getString(), "1");  // keys are case-sensitive
    EXPECT_EQ(record->getAttribute("WIDTH")->getString(), "");
    // An absent name gives a string object with empty text, so its result can be dereferenced, but
    // an empty name gives a null pointer.
    EXPECT_EQ(record->getAttribute(""), nullptr);
    EXPECT_EQ(record->getAttribute("bg")->getString(), "");  // a section is not an attribute
    EXPECT_NE(record->getObject("bg"), nullptr);
    EXPECT_EQ(record->getObject("width"), nullptr);  // an attribute is not a section
    EXPECT_EQ(record->getObject("missing"), nullptr);
    EXPECT_EQ(record->getObject(""), nullptr);

    // Replacing keeps one entry per key; none and empty names are ignored.
    record->setAttribute(eng::String::create("1080"), "width");
    record->setAttribute(nullptr, "width");
    record->setAttribute(eng::String::create("x"), "");
    record->setObject("", CXmlData::create());
    record->setObject("bg", nullptr);
    EXPECT_EQ(record->getAttributeText("width"), "1080");
    // Four entries: width, Width, name and bg. The ignored calls above added none and removed
    // none.
    EXPECT_EQ(record->getDictionary()->count(), 4u);
    EXPECT_NE(record->getObject("bg"), nullptr);

    // A section read later replaces a root attribute of the same key.
    record->setObject("name", CXmlData::create());
    EXPECT_EQ(record->getAttribute("name")->getString(), "");
}

TEST(XmlData, DiyFlagAndRelationPath) {
    CXmlData* record = CXmlData::create();
    EXPECT_FALSE(record->isDiy());
    EXPECT_EQ(record->getRelationPath()->getString(), "");
    record->setRelationPath("diy/background/a/resource");
    EXPECT_EQ(record->getResourceSegment(), "");  // only diy records resolve under it
    record->setDiy(true);
    EXPECT_EQ(record->getResourceSegment(), "diy/background/a/resource");

    CXmlData* copy = CXmlData::create();
    record->copyOriginTo(copy);
    EXPECT_TRUE(copy->isDiy());
    EXPECT_EQ(copy->getRelationPath()->getString(), "diy/background/a/resource");
}

TEST(XmlData, NumericReads) {
    struct Case {
        const char* text;
        int asInt;
        unsigned asUInt;
        float asFloat;
    };
    // Integer reads take optional spaces, a sign and digits, then stop at the first other
    // character; float reads also take a fraction and a complete exponent. So "2e3" is 2 as an
    // integer and 2000 as a float, and in "2e" the bare e is dropped. Out-of-range values are
    // clamped, negatives become 0 as unsigned, and text with no leading number, inf and nan
    // included, reads as 0.
    const Case cases[] = {
        {"", 0, 0, 0.0f},
        {"12", 12, 12, 12.0f},
        {"  -7", -7, 0, -7.0f},
        {"+3", 3, 3, 3.0f},
        {"1.75", 1, 1, 1.75f},
        {".5", 0, 0, 0.5f},
        {"-0.25s", 0, 0, -0.25f},
        {"2e3", 2, 2, 2000.0f},
        {"2e", 2, 2, 2.0f},
        {"12abc", 12, 12, 12.0f},
        {"abc", 0, 0, 0.0f},
        {"0x10", 0, 0, 0.0f},
        {"inf", 0, 0, 0.0f},
        {"nan", 0, 0, 0.0f},
        {"99999999999", INT_MAX, UINT_MAX, 99999999999.0f},
        {"-99999999999", INT_MIN, 0, -99999999999.0f},
        {"1e999", 1, 1, FLT_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CXmlData::toInt(c.text), c.asInt) << c.text;
        EXPECT_EQ(CXmlData::toUInt(c.text), c.asUInt) << c.text;
        EXPECT_FLOAT_EQ(CXmlData::toFloat(c.text), c.asFloat) << c.text;
    }
    EXPECT_TRUE(CXmlData::isTrue("true"));
    EXPECT_FALSE(CXmlData::isTrue("True"));
    EXPECT_FALSE(CXmlData::isTrue("1"));

    CXmlData* record = CXmlData::create();
    EXPECT_EQ(record->getIntAttribute("missing"), 0);
    EXPECT_EQ(record->getFloatAttribute("missing"), 0.0f);
    EXPECT_EQ(record->getAttributeText("missing"), "");
    EXPECT_FALSE(record->getBoolAttribute("missing"));
}

TEST(ThemeTables, LookupIgnoresCase) {
    EXPECT_EQ(themeNameIndex(szTagName, kTagNameCount, "DECORATE"), 3u);
    EXPECT_EQ(themeNameIndex(szSpiteXmlTag, kSpiteXmlTagCount, "b2bodydef"), 4u);
    EXPECT_EQ(themeNameIndex(szSpriteModifierType, kSpriteModifierTypeCount, "movemodify"), 6u);
    EXPECT_EQ(themeNameIndex(szSpriteModifierType, kSpriteModifierTypeCount, "Waves3D"), 32u);
    // The whole name must match: "Move" is only the start of an entry. A miss returns the table's
    // count, so compare the index with the count before using it.
    EXPECT_EQ(themeNameIndex(szSpriteModifierType, kSpriteModifierTypeCount, "Move"),
              kSpriteModifierTypeCount);
    EXPECT_EQ(themeNameIndex(szTextTag, kTextTagCount, "colorflowaction"), 7u);
    EXPECT_EQ(themeNameIndex(szEffectTag, kEffectTagCount, ""), kEffectTagCount);
}

// A two-section parser exercising the shared state machine alone.
const ThemeNameSlot kProbeTags[] = {"root", "list"};

// Logs every hook call as section:name, with "-" for no section, and stores only elements named
// like their section, so a test can tell which elements were seen from which were kept.
class ProbeXml : public CSectionXml {
  public:
    static ProbeXml* create() { return autoreleased(new ProbeXml()); }
    std::vector<std::string> events;

  protected:
    // The 2 is the number of names in kProbeTags and must change with it.
    ProbeXml() : CSectionXml(false, kProbeTags, 2) {}
    // Root attributes go into the probe itself; a list becomes a child record under the name as
    // written. Logging comes first, so elements that are not stored still appear.
    void loadSectionData(std::size_t section, std::string_view name, const Attributes& attributes) override {
        events.push_back(std::to_string(section) + ":" + std::string(name));
        if (section == 0 && themeNameEquals(name, "root")) addAttribute(name, attributes);
        if (section == 1 && themeNameEquals(name, "list")) createSectionRecord<CXmlData>(ThemeElement::Count, name, attributes);
    }
    void loadOtherTagData(std::string_view name, const Attributes&) override {
        events.push_back("-:" + std::string(name));
    }
};

// Closing a section leaves none open, even inside an outer one: once LIST has ended, "after" is
// logged with "-" rather than 0, and section 0 comes back only when a root element opens it again.
// Letter case does not matter for opening, as Root and LIST show.
TEST(SectionXml, SectionsOpenByNameAndCloseAtAnySectionEnd) {
    ProbeXml* probe = ProbeXml::create();
    EXPECT_EQ(probe->getCurrentSection(), probe->getNoSection());
    ASSERT_TRUE(probe->loadDataFromFile(testsupport::fixturePath("theme/probe.xml"), "rel"));
    EXPECT_EQ(probe->events, (std::vector<std::string>{"0:Root", "1:LIST", "1:item", "1:x", "1:deep",
                                                       "-:after", "0:root", "-:tail"}));
    EXPECT_EQ(probe->getAttributeText("a"), "1");
    // Stored under the name as written; the table's spelling finds nothing.
    EXPECT_NE(probe->getObject("LIST"), nullptr);
    EXPECT_EQ(probe->getObject("list"), nullptr);
    EXPECT_EQ(probe->getObject("LIST")->getRelationPath()->getString(), "rel");
}

TEST(SectionXml, FailedLoads) {
    struct Case {
        const char* fixture;
        bool seen;
        const char* error;
    };
    // The seen flag tells a load that failed part-way from one that got nothing: the broken file
    // had elements before its error, the other two had none.
    const Case cases[] = {
        {"theme/empty.xml", false, "#### Error : "},
        {"theme/no-such-file.xml", false, "#### Error : cannot read"},
        {"theme/probe-broken.xml", true, "#### Error : "},
    };
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        ProbeXml* probe = ProbeXml::create();
        EXPECT_FALSE(probe->loadDataFromFile(testsupport::fixturePath(c.fixture), "")) << c.fixture;
        EXPECT_EQ(probe->isElementSeen(), c.seen) << c.fixture;
        EXPECT_TRUE(log.contains(c.error)) << c.fixture;
        EXPECT_FALSE(probe->getLastErrorText().empty()) << c.fixture;
    }
    ProbeXml* probe = ProbeXml::create();
    EXPECT_FALSE(probe->loadDataFromFile("", ""));
    // Records read before the XML error stay.
    ASSERT_FALSE(probe->loadDataFromFile(testsupport::fixturePath("theme/probe-broken.xml"), ""));
    EXPECT_EQ(probe->getAttributeText("a"), "1");
    EXPECT_NE(probe->getObject("list"), nullptr);
    EXPECT_EQ(probe->getLastErrorLine(), 3u);
}

TEST(SectionXml, TextInMemoryLoadsLikeAFile) {
    ProbeXml* probe = ProbeXml::create();
    ASSERT_TRUE(probe->loadDataFromBuffer("<root a=\"2\"><list/></root>", "rel"));
    EXPECT_EQ(probe->getAttributeText("a"), "2");
    EXPECT_EQ(probe->getObject("list")->getRelationPath()->getString(), "rel");

    testsupport::LogCapture log;
    EXPECT_FALSE(probe->loadDataFromBuffer("<root>\n<list>", "", "unsaved.xml"));
    EXPECT_TRUE(log.contains("#### Error : unsaved.xml:2: "));
    EXPECT_EQ(probe->getLastErrorLine(), 2u);
    EXPECT_FALSE(probe->loadDataFromBuffer("", ""));
}

}  // namespace
