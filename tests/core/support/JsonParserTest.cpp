/*
 * Checks how a JSON text is parsed and how its members are read, through the parser itself and
 * through the array items it hands out. A table of documents and names goes through five parser
 * accessors per row, where a missing member or one of the wrong type must give the caller's
 * default, null or a count of 0. Separate tests cover rejected texts, very deep nesting, parsing
 * again on the same parser, and elements of nested arrays. Parsers and items come from create
 * calls or lookups as raw pointers, so each test first opens an autorelease pool that has to
 * outlive them.
 */
#include "core/support/CJsonArrayItem.h"
#include "core/support/CJsonParser.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// No document holds -7 or -0.5, so a returned default cannot be mistaken for a value that was
// read. For "frac", 0.0 is the member's own value and -0.5 would mean it was not found.
constexpr int kIntDefault = -7;
constexpr double kFloatDefault = -0.5;

// One member of each kind: integer, fraction, string, boolean and an array holding one object.
const char* const kSample = R"({"a": 3, "b": 2.5, "c": "x", "d": true, "e": [ {"f": 1} ]})";

// One row: document, member name, and what each accessor must answer for it.
struct LookupCase {
    const char* document;
    const char* name;
    // kIntDefault unless the member is an integer literal that fits 32 bits.
    int intResult;
    // An integer member within 64 bits gives kFloatDefault here: "a" is 3, yet the float accessor
    // does not convert it.
    double floatResult;
    // nullopt stands for a null pointer from the accessor, which differs from an empty string.
    std::optional<std::string> stringResult;
    bool boolResult;  // asked with default true
    // 0 for whatever is not an array, objects included: "o" has one member and still counts 0.
    int arrayCount;
};

class JsonLookup : public testing::TestWithParam<LookupCase> {};

// Asks all five accessors for the same name, so a row also proves that the four which do not match
// the member's type leave it alone.
TEST_P(JsonLookup, EachAccessorAnswersValueOrDefault) {
    eng::AutoreleasePool pool;
    const LookupCase& row = GetParam();
    CJsonParser* parser = CJsonParser::create(row.document);
    ASSERT_NE(parser, nullptr) << row.document;
    EXPECT_EQ(parser->getItemIntValue(row.name, kIntDefault), row.intResult);
    EXPECT_DOUBLE_EQ(parser->getItemFloatValue(row.name, kFloatDefault), row.floatResult);
    const char* text = parser->getItemStringValue(row.name);
    // Null is checked apart, because building a std::string from a null pointer is undefined; the
    // ASSERT stops the test before that can happen.
    if (row.stringResult) {
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::string(text), *row.stringResult);
    } else {
        EXPECT_EQ(text, nullptr);
    }
    // With true as the default, only a member that is false can change the answer, as in the row
    // for "f".
    EXPECT_EQ(parser->getItemBoolvalue(row.name, true), row.boolResult);
    EXPECT_EQ(parser->getArrayItemCount(row.name), row.arrayCount);
}

// Edge values: the 32-bit bounds and their neighbours one step outside, larger integers, floats
// with integral values, a repeated name and an empty name.
const char* const kBig = R"({"max": 2147483647, "min": -2147483648, "over": 2147483648, "under": -2147483649,
    "u32": 4294967296, "i64": 9223372036854775807, "huge": 123456789012345678901234567890,
    "exp": 1e3, "frac": 0.0, "negfrac": -1.25, "f": false, "n": null, "o": {"a": 1}, "arr": [1, 2, 3],
    "dup": 1, "dup": 2, "": 5, "A": 9})";

INSTANTIATE_TEST_SUITE_P(
    Members, JsonLookup,
    testing::Values(
        // The worked example: each member read through each accessor.
        LookupCase{kSample, "a", 3, kFloatDefault, std::nullopt, true, 0},
        LookupCase{kSample, "b", kIntDefault, 2.5, std::nullopt, true, 0},
        LookupCase{kSample, "c", kIntDefault, kFloatDefault, "x", true, 0},
        LookupCase{kSample, "d", kIntDefault, kFloatDefault, std::nullopt, true, 0},
        LookupCase{kSample, "e", kIntDefault, kFloatDefault, std::nullopt, true, 1},
        LookupCase{kSample, "missing", kIntDefault, kFloatDefault, std::nullopt, true, 0},
        // Names are case-sensitive and must match in full.
        LookupCase{kSample, "A", kIntDefault, kFloatDefault, std::nullopt, true, 0},
        LookupCase{kSample, "aa", kIntDefault, kFloatDefault, std::nullopt, true, 0},
        // 32-bit bounds.
        LookupCase{kBig, "max", 2147483647, kFloatDefault, std::nullopt, true, 0},
        LookupCase{kBig, "min", -2147483647 - 1, kFloatDefault, std::nullopt, true, 0},
        LookupCase{kBig, "over", kIntDefault, kFloatDefault, std::nullopt, true, 0},
        LookupCase{kBig, "under", kIntDefault, kFloatDefault, std::nullopt, true, 0},
        LookupCase{kBig, "u32", kIntDefault, kFloatDefault, std::nullopt, true, 0},
        LookupCase{kBig, "i64", kIntDefault, kFloatDefault, std::nullopt, true, 0},
        // Past 64 bits the library keeps an integer literal as floating point.
        LookupCase{kBig, "huge", kIntDefault, 123456789012345678901234567890.0, std::nullopt, true, 0},
        // An exponent or a fraction makes a float, even with an integral value.
        LookupCase{kBig, "exp", kIntDefault, 1000.0, std::nullopt, true, 0},
        LookupCase{kBig, "frac", kIntDefault, 0.0, std::nullopt, true, 0},
        LookupCase{kBig, "negfrac", kIntDefault, -1.25, std::nullopt, true, 0},
        LookupCase{kBig, "f", kIntDefault, kFloatDefault, std::nullopt, false, 0},
        LookupCase{kBig, "n", kIntDefault, kFloatDefault, std::nullopt, true, 0},
        LookupCase{kBig, "o", kIntDefault, kFloatDefault, std::nullopt, true, 0},
        LookupCase{kBig, "arr", kIntDefault, kFloatDefault, std::nullopt, true, 3},
        // The first of duplicate members answers.
        LookupCase{kBig, "dup", 1, kFloatDefault, std::nullopt, true, 0},
        // On the parser an empty name finds the member named "".
        LookupCase{kBig, "", 5, kFloatDefault, std::nullopt, true, 0},
        // A root array has no members.
        LookupCase{R"([{"a": 1}])", "a", kIntDefault, kFloatDefault, std::nullopt, true, 0},
        LookupCase{R"({"s": "a\u00e9\n"})", "s", kIntDefault, kFloatDefault, "a\xc3\xa9\n", true, 0}));

// The document is valid and has members, so the defaults can only come from the null name. The
// boolean default is false here, the opposite of the table's.
TEST(JsonParser, NullNameGivesDefaults) {
    eng::AutoreleasePool pool;
    CJsonParser* parser = CJsonParser::create(kSample);
    ASSERT_NE(parser, nullptr);
    EXPECT_EQ(parser->getItemIntValue(nullptr, 4), 4);
    EXPECT_DOUBLE_EQ(parser->getItemFloatValue(nullptr, 1.5), 1.5);
    EXPECT_EQ(parser->getItemStringValue(nullptr), nullptr);
    EXPECT_FALSE(parser->getItemBoolvalue(nullptr, false));
    EXPECT_EQ(parser->getArrayItemCount(nullptr), 0);
    EXPECT_EQ(parser->getSubItemFromArray(nullptr, 0), nullptr);
}

// Covers null and blank texts, cut-off or malformed ones, text after the root, a comment, and
// roots that are a bare number, string or literal.
TEST(JsonParser, TextsThatGiveNoParser) {
    eng::AutoreleasePool pool;
    const char* const texts[] = {
        nullptr,        "",          "{",           "{\"a\": 1} x",
        "{\"a\": 1,}",  "{'a': 1}",  "{\"a\": 01}", "[1 2]",
        "{\"a\": NaN}", "{\"a\" 1}", "// c\n{}",    "3",
        "\"text\"",     "true",      "null",        " ",
    };
    for (const char* text : texts) {
        EXPECT_EQ(CJsonParser::create(text), nullptr) << (text ? text : "(null)");
    }
    // Whitespace around the root is accepted, and an empty object or array is a valid root, so the
    // scalars above fail for their type and not for lacking members.
    EXPECT_NE(CJsonParser::create("  {}  \n"), nullptr);
    EXPECT_NE(CJsonParser::create("[]"), nullptr);
}

TEST(JsonParser, DeeplyNestedTextParsesWithoutExhaustingTheStack) {
    eng::AutoreleasePool pool;
    // Handling one level per nested call would need 200000 stack frames, both when the document is
    // parsed and when it is freed.
    constexpr int kDepth = 200000;
    std::string text = "{\"a\": 1, \"deep\": " + std::string(kDepth, '[') + std::string(kDepth, ']') + "}";
    CJsonParser* parser = CJsonParser::create(text.c_str());
    ASSERT_NE(parser, nullptr);
    EXPECT_EQ(parser->getItemIntValue("a", 0), 1);
    // Only direct elements count: the outermost array holds just the next array.
    EXPECT_EQ(parser->getArrayItemCount("deep"), 1);
}

// Parsing again drops the old document even when the new text is bad: after "{" fails, "b" no
// longer gives 2 but the default 0.
TEST(JsonParser, ReparsingReplacesTheDocument) {
    eng::AutoreleasePool pool;
    CJsonParser* parser = CJsonParser::create(R"({"a": 1})");
    ASSERT_NE(parser, nullptr);
    EXPECT_TRUE(parser->parser(R"({"b": 2})"));
    EXPECT_EQ(parser->getItemIntValue("a", 0), 0);
    EXPECT_EQ(parser->getItemIntValue("b", 0), 2);
    EXPECT_FALSE(parser->parser("{"));
    EXPECT_EQ(parser->getItemIntValue("b", 0), 0);
    EXPECT_FALSE(parser->parser(""));
    EXPECT_FALSE(parser->parser(nullptr));
}

TEST(JsonArrayItem, ElementsAnswerLookupsOnTheirObject) {
    eng::AutoreleasePool pool;
    CJsonParser* parser = CJsonParser::create(
        R"({"e": [{"f": 1, "g": 0.5, "h": "y", "i": false, "j": [{"k": 2}, 3], "": 4}, 7, "s", []], "empty": [],
            "notArray": {"f": 1}})");
    ASSERT_NE(parser, nullptr);
    EXPECT_EQ(parser->getArrayItemCount("e"), 4);

    CJsonArrayItem* first = parser->getSubItemFromArray("e", 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getItemIntValue("f", 0), 1);
    // Items are as strict about types as the parser: 0.5 is no int, and the integer 1 read as a
    // float two lines below gives the default 8.
    EXPECT_EQ(first->getItemIntValue("g", 9), 9);
    EXPECT_DOUBLE_EQ(first->getItemFloatValue("g", 0), 0.5);
    EXPECT_DOUBLE_EQ(first->getItemFloatValue("f", 8), 8);
    EXPECT_STREQ(first->getItemStringValue("h"), "y");
    EXPECT_EQ(first->getItemStringValue("f"), nullptr);
    EXPECT_FALSE(first->getItemBoolvalue("i", true));
    EXPECT_TRUE(first->getItemBoolvalue("missing", true));
    // On an item an empty name gives the default even when a member "" exists.
    EXPECT_EQ(first->getItemIntValue("", 6), 6);
    EXPECT_EQ(first->getItemIntValue(nullptr, 6), 6);
    EXPECT_EQ(first->getArrayItemCount("j"), 2);
    CJsonArrayItem* nested = first->getSubItemFromArray("j", 0);
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->getItemIntValue("k", 0), 2);
    // An element that is not an object answers every lookup with the default.
    CJsonArrayItem* scalar = first->getSubItemFromArray("j", 1);
    ASSERT_NE(scalar, nullptr);
    EXPECT_EQ(scalar->getItemIntValue("k", 5), 5);
    // "j" has two elements, so index 2 is the first past the end and gives null, whereas the
    // number at index 1 still gave an item.
    EXPECT_EQ(first->getSubItemFromArray("j", 2), nullptr);

    // Elements 7, "s" and [] each give an item, but none has members to look up.
    for (int index : {1, 2, 3}) {
        CJsonArrayItem* other = parser->getSubItemFromArray("e", index);
        ASSERT_NE(other, nullptr) << index;
        EXPECT_EQ(other->getItemIntValue("f", -1), -1);
        EXPECT_EQ(other->getItemStringValue("f"), nullptr);
        EXPECT_EQ(other->getArrayItemCount("f"), 0);
        EXPECT_EQ(other->getSubItemFromArray("f", 0), nullptr);
    }
    // Null answers an index outside 0 to 3, an empty array, a member that is an object, and a name
    // the root lacks. The member "" belongs to the first element, not to the root.
    EXPECT_EQ(parser->getSubItemFromArray("e", 4), nullptr);
    EXPECT_EQ(parser->getSubItemFromArray("e", -1), nullptr);
    EXPECT_EQ(parser->getSubItemFromArray("empty", 0), nullptr);
    EXPECT_EQ(parser->getSubItemFromArray("notArray", 0), nullptr);
    EXPECT_EQ(parser->getSubItemFromArray("missing", 0), nullptr);
    EXPECT_EQ(parser->getSubItemFromArray("", 0), nullptr);
}

TEST(JsonArrayItem, ElementOfTheWorkedExample) {
    eng::AutoreleasePool pool;
    CJsonParser* parser = CJsonParser::create(kSample);
    ASSERT_NE(parser, nullptr);
    CJsonArrayItem* item = parser->getSubItemFromArray("e", 0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getItemIntValue("f", 0), 1);
    EXPECT_EQ(parser->getSubItemFromArray("e", 1), nullptr);
}

// The item is declared outside the inner block, so it outlives the pool and the parser created
// there. Its string must still be readable afterwards, so an item may not depend on its caller
// keeping the parser.
TEST(JsonArrayItem, ItemOutlivingItsCallersParserReferenceStaysValid) {
    eng::RefPtr<CJsonArrayItem> item;
    {
        eng::AutoreleasePool pool;
        CJsonParser* parser = CJsonParser::create(R"({"e": [{"name": "kept"}]})");
        ASSERT_NE(parser, nullptr);
        // The RefPtr takes its reference before the closing brace drains the pool; a raw pointer
        // would not keep the item alive.
        item = parser->getSubItemFromArray("e", 0);
    }
    ASSERT_TRUE(item);
    EXPECT_STREQ(item->getItemStringValue("name"), "kept");
}

}  // namespace
