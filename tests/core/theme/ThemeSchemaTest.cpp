// The schema against the tables the parsers and builders really use, and against the core's
// own sources: a name the code reads that the schema lacks does not compile, and the code
// reads no attribute around the schema.
#include "core/text/CEffectAdapter.h"
#include "core/theme/ThemeSchema.h"
#include "core/theme/ThemeTables.h"

#include "engine/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

// A slot is a fixed-size char array, and a name that fills it whole has no terminator; strnlen
// stops at the slot's size, so the copy never reads into the next entry.
std::string slot(const ThemeNameSlot& name) {
    return std::string(name, strnlen(name, kThemeNameSlot));
}

// Type names match in any letter case.
std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Pairs tag tables with schema elements by position: the tag at index i must be spelled as the
// schema spells elements[i]. Reordering a table fails here until the element list follows;
// szSpiteXmlTag index 4, for example, must be the name of B2BodyDef.
TEST(ThemeSchema, SectionTablesNameTheSchemasSections) {
    struct Case {
        const ThemeNameSlot* table;
        std::size_t count;
        std::vector<ThemeElement> elements;  // by section index; index 0 is the root
    } cases[] = {
        {szTagName,
         kTagNameCount,
         {ThemeElement::LockerRoot, ThemeElement::Effects, ThemeElement::TouchEffect,
          ThemeElement::Decorations, ThemeElement::Background}},
        {szSpiteXmlTag,
         kSpiteXmlTagCount,
         {ThemeElement::SpriteRoot, ThemeElement::Click, ThemeElement::Resources, ThemeElement::SpriteModify,
          ThemeElement::B2BodyDef}},
        {szEffectTag,
         kEffectTagCount,
         {ThemeElement::EffectRoot, ThemeElement::Particle, ThemeElement::Initializers,
          ThemeElement::ParticleModifiers}},
        {szTextTag,
         kTextTagCount,
         {ThemeElement::TextRoot, ThemeElement::ColorAction, ThemeElement::PositionAction,
          ThemeElement::ScaleAction, ThemeElement::RotationAction, ThemeElement::FadeAction,
          ThemeElement::WaveAction, ThemeElement::ColorFlowAction}},
    };
    for (const Case& c : cases) {
        // The loop runs to the table's count but also indexes elements, so unequal sizes have to
        // stop the test before it starts.
        ASSERT_EQ(c.count, c.elements.size());
        for (std::size_t i = 0; i < c.count; ++i)
            EXPECT_EQ(slot(c.table[i]), themeElementSpec(c.elements[i]).name) << i;
    }
}

// Each table's names must equal the allowed values of "type" in the same order, and each must lead
// to a variant. A type added to a table alone fails on the count; added to the values too, it
// fails on the variant lookup.
TEST(ThemeSchema, EveryTypeValueHasItsVariantAndTheTextStylesAreTheFactorys) {
    struct Case {
        ThemeElement element;
        const ThemeNameSlot* table;
        std::size_t count;
    } cases[] = {
        {ThemeElement::Modify, szSpriteModifierType, kSpriteModifierTypeCount},
        {ThemeElement::InitializerItem, szInitializerType, kInitializerTypeCount},
        {ThemeElement::ParticleModifierItem, szModifierType, kModifierTypeCount},
        {ThemeElement::EffectRoot, szParticleType, kParticleTypeCount},
    };
    for (const Case& c : cases) {
        const ThemeAttributeSpec* type = findThemeAttribute(c.element, "type");
        ASSERT_NE(type, nullptr);
        ASSERT_NE(type->values, nullptr);
        ASSERT_EQ(type->values->values.size(), c.count);
        for (std::size_t i = 0; i < c.count; ++i) {
            EXPECT_EQ(type->values->values[i], slot(c.table[i]));
            const ThemeVariantSpec* variant = findThemeVariant(c.element, lower(slot(c.table[i])));
            ASSERT_NE(variant, nullptr) << slot(c.table[i]);
            EXPECT_TRUE(themeVariantReads(*variant, "type"));
        }
    }
    for (std::string_view click : kThemeClickTypes)
        EXPECT_NE(findThemeVariant(ThemeElement::ClickItem, click), nullptr);
    EXPECT_EQ(findThemeVariant(ThemeElement::ClickItem, "Modify"), nullptr);  // compared exactly

    // Both lists are walked with one index, so their lengths must agree first; order counts as
    // well, because entry i is compared with the adapter's effect i.
    ASSERT_EQ(std::size(kThemeTextStyles), CEffectAdapter::kEffectCount);
    for (std::size_t i = 0; i < CEffectAdapter::kEffectCount; ++i)
        EXPECT_EQ(kThemeTextStyles[i], CEffectAdapter::effectName(i));
}

TEST(ThemeSchema, LimitsAreTheLoaders) {
    EXPECT_EQ(findThemeAttribute(ThemeElement::EffectRoot, "maxRate")->maximum,
              eng::ParticleSystem::kMaxTotalParticles);
}

TEST(ThemeSchema, LookupsFollowTheMatchRules) {
    EXPECT_NE(findThemeAttribute(ThemeElement::Modify, "pDuration"), nullptr);
    EXPECT_EQ(findThemeAttribute(ThemeElement::Modify, "pduration"), nullptr);  // names are exact
    // Each row gives an enum, a text and the index it must resolve to. Letter case can change the
    // answer: in the part kinds "HourHand" gives 2 but "hourhand" gives 7. Empty text also
    // resolves, to 0 there.
    const struct {
        const ThemeEnumSpec& spec;
        const char* text;
        std::size_t index;
    } cases[] = {
        {kThemeSpriteTypeEnum, "static", 0},
        {kThemeSpriteTypeEnum, "Statc", 3},
        {kThemePartKindEnum, "HourHand", 2},
        {kThemePartKindEnum, "hourhand", 7},
        {kThemePartKindEnum, "", 0},
        {kThemePositionTypeEnum, "kGroupedRelative", 0},
        {kThemePositionTypeEnum, "free", 3},
        {kThemeTextStyleEnum, "ColorL", 7},
        {kThemeTextStyleEnum, "colorchangeX", 14},
        {kThemeBackgroundTypeEnum, "video", 3},
    };
    for (const auto& c : cases) EXPECT_EQ(themeEnumIndex(c.spec, c.text), c.index) << c.text;
    // A variant keeps what it reads apart from what it ignores: for scalemodify, pToScaleX is
    // read, while pFromScaleX is ignored and so must not count as read.
    const ThemeVariantSpec* scale = findThemeVariant(ThemeElement::Modify, "scalemodify");
    ASSERT_NE(scale, nullptr);
    EXPECT_TRUE(themeVariantReads(*scale, "pToScaleX"));
    EXPECT_FALSE(themeVariantReads(*scale, "pFromScaleX"));
    EXPECT_TRUE(themeVariantIgnores(*scale, "pFromScaleX"));
    EXPECT_FALSE(themeVariantReads(*scale, "pScale"));
}

// The theme's code names attributes only through schema keys: a literal name handed to a
// reader by text would not be checked.
TEST(ThemeSchema, CoreSourcesReadAttributesOnlyThroughSchemaKeys) {
    // Matches a getter's name, its opening parenthesis, optional spaces and a double quote:
    // getIntAttribute("width") is caught, while getIntAttribute(key) is not.
    const std::regex byText(R"((get(Int|UInt|Float|Bool)Attribute|getAttributeText|getAttribute)\(\s*")");
    const std::filesystem::path core = std::filesystem::path(THEMECORE_SOURCE_DIR) / "core";
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(core)) {
        if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        // Counting from 1 makes a failure print the line as an editor shows it, and the non-fatal
        // check reports every match in one run.
        for (int number = 1; std::getline(in, line); ++number)
            EXPECT_FALSE(std::regex_search(line, byText))
                << entry.path().string() << ":" << number << ": " << line;
    }
    // Without this floor, a wrong source directory with no matching files would pass, as nothing
    // would be searched. Exactly 100 files still fail.
    EXPECT_GT(files, 100u);
}

}  // namespace
