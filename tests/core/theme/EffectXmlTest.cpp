/*
 * Loads effect XML files through CEffectXml and checks the dictionary of records that results:
 * root attributes kept as text, plus section records under "particle", "initializer" and "modify",
 * the last two holding lists of items. One complete fixture is checked value by value and again
 * for the origin data passed down to its records, while a parameterised suite writes small
 * documents to the output directory and compares what remains after loading them. A parser has to
 * be loaded before its records are queried, and a load that returns false can still leave records
 * behind. The flag given to the constructor and the relation path given to the load are expected
 * on the section records and their items alike.
 */
#include "core/theme/CEffectXml.h"
#include "core/theme/CInitializeItemInfo.h"
#include "core/theme/CInitializerInfo.h"
#include "core/theme/CModifierInfo.h"
#include "core/theme/CModifierItemInfo.h"
#include "core/theme/CParticleInfo.h"
#include "core/theme/ThemeTables.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// The name becomes part of the file name ("empty" gives theme-effect-empty.xml), so two documents
// need different names or the later one overwrites the earlier. Binary mode writes the bytes
// unchanged on every platform.
std::string writeEffectFile(const std::string& name, const std::string& xml) {
    std::string path = testsupport::outputPath("theme-effect-" + name + ".xml");
    // The stream is a temporary that is destroyed at the end of this statement, so the file is
    // flushed and closed before the path is handed to a parser.
    std::ofstream(path, std::ios::binary) << xml;
    return path;
}

// The "type" texts of a list record's items, in list order.
template <typename List>
std::vector<std::string> itemTypes(const List* list) {
    // Works for both the initializer and the modifier list, since the template needs nothing but a
    // const getChildObject(index) that returns a record or null.
    std::vector<std::string> types;
    // The null returned for an index past the end stops the loop; no count is asked for. An empty
    // list therefore gives an empty vector.
    for (std::size_t i = 0; CXmlData* item = list->getChildObject(i); ++i)
        types.push_back(item->getAttributeText("type"));
    return types;
}

class EffectXml : public testing::Test {
  protected:
    // A fixture member outlives the locals of the test body, so the pool is still there when the
    // RefPtr in a test lets go of its parser.
    eng::AutoreleasePool pool_;
};

TEST_F(EffectXml, FullFileGivesEveryRecordWithItsAttributes) {
    eng::RefPtr<CEffectXml> xml(new CEffectXml(false));
    // Gives up the reference that came with new; the RefPtr holds its own, which keeps the parser
    // alive for the rest of the test.
    xml->release();
    ASSERT_TRUE(xml->loadDataFromFile(testsupport::fixturePath("theme-effect/full/eff.xml"), "fx/rel"));

    struct RootRow {
        const char* attribute;
        const char* text;
    };
    // Root attributes are compared as the exact text of the file, without number formatting:
    // "0.25" has to come back as "0.25". The streamed attribute name tells which row failed.
    for (const RootRow& row :
         {RootRow{"type", "CircleParticleEmitter"}, RootRow{"pCenterX", "0.5"}, RootRow{"pCenterY", "0.25"},
          RootRow{"pRadiusX", "40"}, RootRow{"pWidth", "120"}, RootRow{"pHeight", "60"},
          RootRow{"maxRate", "200"}, RootRow{"maxCount", "35.5"}, RootRow{"minRate", "10"}}) {
        EXPECT_EQ(xml->getAttributeText(row.attribute), row.text) << row.attribute;
    }
    // The typed getters convert the stored text on request, so "200" reads as 200u and "35.5" as
    // 35.5f from the same dictionary the rows above read as text.
    EXPECT_EQ(xml->getUIntAttribute("maxRate"), 200u);
    EXPECT_FLOAT_EQ(xml->getFloatAttribute("maxCount"), 35.5f);
    // Pins the position of this name in szParticleType, so reordering that table makes the test
    // fail.
    EXPECT_EQ(themeNameIndex(szParticleType, kParticleTypeCount, xml->getAttributeText("type")), 2u);

    // The cast gives null both for a missing record and for one of another class, so the assertion
    // below covers both cases and stops the test before the pointer is used.
    auto* particle = dynamic_cast<CParticleInfo*>(xml->getObject("particle"));
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->getAttributeText("src"), "star.png");
    EXPECT_FLOAT_EQ(particle->getFloatAttribute("width"), 32.0f);
    EXPECT_FLOAT_EQ(particle->getFloatAttribute("height"), 16.0f);
    EXPECT_EQ(particle->getRelationPath()->getString(), "fx/rel");
    EXPECT_FALSE(particle->isDiy());

    auto* initializer = dynamic_cast<CInitializerInfo*>(xml->getObject("initializer"));
    ASSERT_NE(initializer, nullptr);
    EXPECT_EQ(initializer->getAttributeText("note"), "kept");
    // Items keep file order, whatever their element names; an unknown type is kept for the
    // builder to skip.
    EXPECT_EQ(itemTypes(initializer),
              (std::vector<std::string>{"ExpireParticleInitializer", "AccelerationParticleInitializer",
                                        "AlphaInitializer", "BlendFunctionParticleInitializer",
                                        "ColorParticleInitializer", "GravityParticleInitializer",
                                        "RotationParticleInitializer", "ScaleParticleInitializer",
                                        "velocityparticleinitializer", "NoSuchInitializer"}));
    // The fixture lists its known initializers in the order of szInitializerType, so item i must
    // resolve to table index i. A new table entry needs a matching item at the same position in
    // the fixture.
    for (std::size_t i = 0; i < kInitializerTypeCount; ++i) {
        auto* item = dynamic_cast<CInitializeItemInfo*>(initializer->getChildObject(i));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(themeNameIndex(szInitializerType, kInitializerTypeCount, item->getAttributeText("type")),
                  i);
        EXPECT_EQ(item->getRelationPath()->getString(), "fx/rel");
    }
    // For a name that is not in the table, the lookup returns the table's count, one past the last
    // valid index. A caller has to compare with the count before using the result as an index.
    EXPECT_EQ(themeNameIndex(szInitializerType, kInitializerTypeCount,
                             initializer->getChildObject(9)->getAttributeText("type")),
              kInitializerTypeCount);
    // Ten items occupy indices 0 to 9, so 10 is the first index without a record.
    EXPECT_EQ(initializer->getChildObject(10), nullptr);

    // One expected number in the initializer list: index is the item's position in file order, not
    // a value stored in the item.
    struct ItemRow {
        std::size_t index;
        const char* attribute;
        float value;
    };
    // The rows mix signs and fractions to exercise the float conversion; for example, row {6,
    // "minRotation", -45} takes the seventh item and expects its text to convert to a negative
    // number.
    for (const ItemRow& row :
         {ItemRow{0, "minTime", 1.5f}, ItemRow{0, "maxTime", 3.0f}, ItemRow{1, "minAccelerationX", -1.0f},
          ItemRow{1, "maxAccelerationY", 4.0f}, ItemRow{2, "minAlpha", 0.2f}, ItemRow{2, "maxAlpha", 0.9f},
          ItemRow{3, "value1", 770.0f}, ItemRow{4, "minBlue", 0.3f}, ItemRow{4, "maxRed", 0.4f},
          ItemRow{6, "minRotation", -45.0f}, ItemRow{7, "maxScale", 1.5f}, ItemRow{8, "minVelocityX", -10.0f},
          ItemRow{8, "maxVelocityY", 40.0f}}) {
        EXPECT_FLOAT_EQ(initializer->getChildObject(row.index)->getFloatAttribute(row.attribute), row.value)
            << row.index << " " << row.attribute;
    }

    auto* modify = dynamic_cast<CModifierInfo*>(xml->getObject("modify"));
    ASSERT_NE(modify, nullptr);
    // The type texts keep the spelling of the file, which is why one name is expected in capitals;
    // the list does not normalise them.
    EXPECT_EQ(itemTypes(modify), (std::vector<std::string>{"AlphaParticlemodify", "ColorParticlemodify",
                                                           "OffCameraExpireParticlemodify",
                                                           "ROTATIONPARTICLEMODIFY", "ScaleParticlemodify"}));
    // Same rule as for the initializers: the fixture's order follows szModifierType, so position
    // and table index agree.
    for (std::size_t i = 0; i < kModifierTypeCount; ++i) {
        auto* item = dynamic_cast<CModifierItemInfo*>(modify->getChildObject(i));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(themeNameIndex(szModifierType, kModifierTypeCount, item->getAttributeText("type")), i);
    }
    EXPECT_FLOAT_EQ(modify->getChildObject(0)->getFloatAttribute("fromAlpha"), 1.0f);
    EXPECT_FLOAT_EQ(modify->getChildObject(1)->getFloatAttribute("toBlue"), 1.0f);
    EXPECT_FLOAT_EQ(modify->getChildObject(3)->getFloatAttribute("toRotation"), 360.0f);
    EXPECT_FLOAT_EQ(modify->getChildObject(4)->getFloatAttribute("toScale"), 2.0f);
    EXPECT_EQ(modify->getChildObject(5), nullptr);
}

TEST_F(EffectXml, DiyFlagAndRelationPathReachEveryRecord) {
    // The flag is fixed at construction, while the relation path arrives with each load; this test
    // sets both to values the full-file test does not use.
    eng::RefPtr<CEffectXml> xml(new CEffectXml(true));
    xml->release();
    ASSERT_TRUE(
        xml->loadDataFromFile(testsupport::fixturePath("theme-effect/full/eff.xml"), "diy/x/resource"));
    std::vector<CXmlData*> records = {xml->getObject("particle"), xml->getObject("initializer"),
                                      xml->getObject("modify")};
    // Adds the first item of each list, so the loop below covers items as well as section records.
    // The casts are needed because getObject returns the base type, which the list classes extend.
    records.push_back(dynamic_cast<CInitializerInfo*>(records[1])->getChildObject(0));
    records.push_back(dynamic_cast<CModifierInfo*>(records[2])->getChildObject(0));
    for (CXmlData* record : records) {
        ASSERT_NE(record, nullptr);
        EXPECT_TRUE(record->isDiy());
        EXPECT_EQ(record->getRelationPath()->getString(), "diy/x/resource");
    }
}

// Small documents and what their sections hold afterwards.
struct EdgeCase {
    // Also used as the output file name, so it has to differ from row to row.
    const char* name;
    const char* xml;
    // The expected return value of the load. The remaining fields are checked for false as well,
    // as a failed load may leave records.
    bool loads;
    const char* particleSrc;  // nullptr: no record under "particle"
    // Compared only if the section record exists; with hasInitializer false the list is left empty
    // and ignored. modifierTypes and hasModifier work the same way.
    std::vector<std::string> initializerTypes;
    bool hasInitializer;
    std::vector<std::string> modifierTypes;
    bool hasModifier;
    // Empty text stands for an empty attribute, a missing one and a document without a root alike.
    const char* rootType;
};

// A separate fixture, because TEST_P needs a class with the parameter interface, which EffectXml
// does not have.
class EffectXmlEdges : public testing::TestWithParam<EdgeCase> {
  protected:
    eng::AutoreleasePool pool_;
};

TEST_P(EffectXmlEdges, RecordsAfterLoading) {
    const EdgeCase& row = GetParam();
    eng::RefPtr<CEffectXml> xml(new CEffectXml(false));
    xml->release();
    // An EXPECT rather than an ASSERT, so a wrong return value is reported and the records are
    // still compared.
    EXPECT_EQ(xml->loadDataFromFile(writeEffectFile(row.name, row.xml), ""), row.loads);
    auto* particle = xml->getObject("particle");
    if (row.particleSrc) {
        ASSERT_NE(particle, nullptr);
        EXPECT_EQ(particle->getAttributeText("src"), row.particleSrc);
    } else {
        EXPECT_EQ(particle, nullptr);
    }
    auto* initializer = dynamic_cast<CInitializerInfo*>(xml->getObject("initializer"));
    EXPECT_EQ(initializer != nullptr, row.hasInitializer);
    if (initializer) {
        EXPECT_EQ(itemTypes(initializer), row.initializerTypes);
    }
    auto* modify = dynamic_cast<CModifierInfo*>(xml->getObject("modify"));
    EXPECT_EQ(modify != nullptr, row.hasModifier);
    if (modify) {
        EXPECT_EQ(itemTypes(modify), row.modifierTypes);
    }
    EXPECT_EQ(xml->getAttributeText("type"), row.rootType);
}

using Types = std::vector<std::string>;

// The values are positional: name, document, load result, particle source, initializer types and
// flag, modifier types and flag, root type. In "sectionInsideSection", item 1 goes to the
// initializer, the inner section takes item 2 and its end tag closes it, so item 3 has no section
// and the expected lists are {"1"} and {"2"}.
INSTANTIATE_TEST_SUITE_P(
    Files, EffectXmlEdges,
    testing::Values(
        EdgeCase{"empty", "", false, nullptr, {}, false, {}, false, ""},
        EdgeCase{"declarationOnly", "<?xml version=\"1.0\"?>", false, nullptr, {}, false, {}, false, ""},
        EdgeCase{"rootOnly", "<eff type=\"\"/>", true, nullptr, {}, false, {}, false, ""},
        // An unknown root type stays as written; the builder then emits from a point.
        EdgeCase{"misspelledType",
                 "<eff type=\"CirclePartcleEmitter\"/>",
                 true,
                 nullptr,
                 {},
                 false,
                 {},
                 false,
                 "CirclePartcleEmitter"},
        // The second "particle" replaces the first; elements inside "particle" are ignored.
        EdgeCase{"twoParticles",
                 "<eff><particle src=\"a.png\"><x src=\"no.png\"/></particle><particle src=\"b.png\"/></eff>",
                 true,
                 "b.png",
                 {},
                 false,
                 {},
                 false,
                 ""},
        // Element names match ignoring case; the section record is stored under the name as written,
        // so its items (looked up under "initializer") are dropped and "particle" finds nothing.
        EdgeCase{"capitals",
                 "<EFF type=\"X\"><PARTICLE src=\"a.png\"/><Initializer><i "
                 "type=\"AlphaInitializer\"/></Initializer>"
                 "<modify><m type=\"AlphaParticlemodify\"/></modify></EFF>",
                 true,
                 nullptr,
                 {},
                 false,
                 {"AlphaParticlemodify"},
                 true,
                 "X"},
        // Items are found at any depth below their section and recognised by "type" only.
        EdgeCase{"nestedItems",
                 "<eff><initializer><group type=\"g\"><deep "
                 "type=\"AlphaInitializer\"/></group></initializer></eff>",
                 true,
                 nullptr,
                 {"g", "AlphaInitializer"},
                 true,
                 {},
                 false,
                 ""},
        // Sections do not nest: a section inside another closes it at its own end, and what follows
        // until the outer end is outside every section.
        EdgeCase{"sectionInsideSection",
                 "<eff><initializer><a type=\"1\"/><modify><m type=\"2\"/></modify><b "
                 "type=\"3\"/></initializer></eff>",
                 true,
                 nullptr,
                 {"1"},
                 true,
                 {"2"},
                 true,
                 ""},
        // Items of a section that has not been opened yet are dropped; a second section replaces
        // the first with its items.
        EdgeCase{
            "secondSection",
            "<eff><initializer><a type=\"1\"/></initializer><initializer><b type=\"2\"/></initializer></eff>",
            true,
            nullptr,
            {"2"},
            true,
            {},
            false,
            ""},
        // A file cut short keeps what was read before the error, and loads as false.
        EdgeCase{"truncated",
                 "<eff type=\"RectangleParticleEmitter\"><particle src=\"p.png\"/><modify><m type=\"a\"/>",
                 false,
                 "p.png",
                 {},
                 false,
                 {"a"},
                 true,
                 "RectangleParticleEmitter"},
        // A root attribute named like a section key is replaced by the section record.
        EdgeCase{"rootAttributeLikeSection",
                 "<eff particle=\"text\"><particle src=\"q.png\"/></eff>",
                 true,
                 "q.png",
                 {},
                 false,
                 {},
                 false,
                 ""}));

// Both failures go through one parser in turn: a path that is empty and a path to a file that does
// not exist. Neither may leave a "particle" record.
TEST_F(EffectXml, MissingFileAndEmptyPathLoadAsFalse) {
    eng::RefPtr<CEffectXml> xml(new CEffectXml(false));
    xml->release();
    EXPECT_FALSE(xml->loadDataFromFile("", ""));
    EXPECT_FALSE(xml->loadDataFromFile(testsupport::fixturePath("theme-effect/missing/eff.xml"), ""));
    EXPECT_EQ(xml->getObject("particle"), nullptr);
}

}  // namespace
