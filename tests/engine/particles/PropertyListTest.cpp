// XML property lists into engine values, and malformed structure refused as a whole.
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Value.h"
#include "engine/particles/PropertyList.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using eng::PropertyList;

// The body goes in unchanged between the plist tags, so a caller can pass nothing at all, or two
// roots side by side, and still get well-formed XML around the structure under test.
std::string wrap(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Example//DTD PLIST 1.0//EN\" \"plist.dtd\">\n"
           "<plist version=\"1.0\">" +
           body + "</plist>";
}

// One dictionary holds each kind of value, with containers inside containers. The spaces around
// -2.5 check that a number may have white space about it.
TEST(PropertyList, ReadsEveryValueKind) {
    eng::Dictionary* d = PropertyList::dictionaryWithBuffer(wrap(R"(<dict>
        <key>real</key><real> -2.5 </real>
        <key>integer</key><integer>42</integer>
        <key>yes</key><true/>
        <key>no</key><false/>
        <key>text</key><string>a &amp; b</string>
        <key>empty</key><string/>
        <key>when</key><date>2024-01-02T03:04:05Z</date>
        <key>blob</key><data>SGVsbG8=</data>
        <key>list</key><array><integer>1</integer><dict><key>inner</key><real>0.5</real></dict><array/></array>
        <key>nested</key><dict><key>deeper</key><dict><key>x</key><integer>-7</integer></dict></dict>
    </dict>)"));
    ASSERT_NE(d, nullptr);
    // Ten counts the top-level keys alone: "inner", "deeper" and "x" belong to dictionaries
    // further down.
    EXPECT_EQ(d->count(), 10u);
    EXPECT_DOUBLE_EQ(dynamic_cast<eng::Float*>(d->objectForKey("real"))->getValue(), -2.5);
    EXPECT_EQ(dynamic_cast<eng::Integer*>(d->objectForKey("integer"))->getValue(), 42);
    EXPECT_TRUE(dynamic_cast<eng::Bool*>(d->objectForKey("yes"))->getValue());
    EXPECT_FALSE(dynamic_cast<eng::Bool*>(d->objectForKey("no"))->getValue());
    // The XML entity is already resolved here: &amp;amp; in the file arrives as a single
    // ampersand.
    EXPECT_EQ(d->stringForKey("text"), "a & b");
    EXPECT_EQ(d->stringForKey("empty"), "");
    // Dates and data have no value type of their own: both come back as the text of the element,
    // the data still in its encoded form.
    EXPECT_EQ(d->stringForKey("when"), "2024-01-02T03:04:05Z");
    EXPECT_EQ(d->stringForKey("blob"), "SGVsbG8=");
    auto* list = dynamic_cast<eng::Array*>(d->objectForKey("list"));
    ASSERT_NE(list, nullptr);
    // The self-closing array counts as an element, so the list holds an integer, a dictionary and
    // an empty array, in that order.
    ASSERT_EQ(list->count(), 3u);
    EXPECT_EQ(dynamic_cast<eng::Integer*>(list->objectAtIndex(0))->getValue(), 1);
    auto* inner = dynamic_cast<eng::Dictionary*>(list->objectAtIndex(1));
    ASSERT_NE(inner, nullptr);
    EXPECT_DOUBLE_EQ(dynamic_cast<eng::Float*>(inner->objectForKey("inner"))->getValue(), 0.5);
    EXPECT_EQ(dynamic_cast<eng::Array*>(list->objectAtIndex(2))->count(), 0u);
    auto* nested = dynamic_cast<eng::Dictionary*>(d->objectForKey("nested"));
    auto* deeper = dynamic_cast<eng::Dictionary*>(nested->objectForKey("deeper"));
    EXPECT_EQ(dynamic_cast<eng::Integer*>(deeper->objectForKey("x"))->getValue(), -7);
    // Insertion order is the file's order.
    EXPECT_EQ(d->entries().front().textKey, "real");
    EXPECT_EQ(d->entries().back().textKey, "nested");
}

TEST(PropertyList, MalformedStructureIsRefusedWithALogLine) {
    struct Case {
        const char* name;
        std::string xml;
        // A fragment of the expected message, looked for anywhere in the captured log.
        const char* log;
    };
    std::string deep;
    // One level more than the limit, and closed just as often, so that depth is the only thing
    // wrong with this input.
    for (int i = 0; i < PropertyList::kMaxDepth + 1; ++i) deep += "<array>";
    for (int i = 0; i < PropertyList::kMaxDepth + 1; ++i) deep += "</array>";
    const Case cases[] = {
        {"key without value", wrap("<dict><key>a</key></dict>"), "without a value"},
        {"value without key", wrap("<dict><integer>1</integer></dict>"), "value without a key"},
        {"two keys", wrap("<dict><key>a</key><key>b</key><real>1</real></dict>"), "two keys"},
        {"key in array", wrap("<array><key>a</key></array>"), "outside a dictionary"},
        {"unknown element", wrap("<dict><key>a</key><float>1</float></dict>"), "unknown element"},
        {"element inside a value", wrap("<dict><key>a</key><string><b/></string></dict>"), "inside a value"},
        {"bad integer", wrap("<dict><key>a</key><integer>x1</integer></dict>"), "bad <integer>"},
        {"bad real", wrap("<dict><key>a</key><real></real></dict>"), "bad <real>"},
        {"two roots", wrap("<dict/><dict/>"), "more than one root"},
        {"empty plist", wrap(""), "no value"},
        {"too deep", wrap(deep), "nesting deeper"},
        {"malformed XML", "<plist><dict></plist>", "malformed XML"},
        {"not a dictionary", wrap("<array/>"), "not a dictionary"},
    };
    for (const Case& c : cases) {
        // Constructed anew for each case, so a message logged by an earlier case cannot satisfy
        // this one.
        testsupport::LogCapture log;
        EXPECT_EQ(PropertyList::dictionaryWithBuffer(c.xml, "test.plist"), nullptr) << c.name;
        EXPECT_TRUE(log.contains(c.log)) << c.name;
        // The second argument is only a label for a buffer that came from memory; it has to appear
        // in the log so that a reader can tell which list was refused.
        EXPECT_TRUE(log.contains("test.plist")) << c.name;
    }
}

// Both numbers are well formed but lie beyond 32 bits, so they are clamped to the nearest limit,
// unlike "x1" above, which refuses the whole list.
TEST(PropertyList, HugeIntegersSaturate) {
    eng::Dictionary* d =
        PropertyList::dictionaryWithBuffer(wrap("<dict><key>a</key><integer>99999999999999</integer>"
                                                "<key>b</key><integer>-99999999999999</integer></dict>"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(dynamic_cast<eng::Integer*>(d->objectForKey("a"))->getValue(), 2147483647);
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, so the lowest value
    // cannot be spelled as a plain int literal with a minus sign.
    EXPECT_EQ(dynamic_cast<eng::Integer*>(d->objectForKey("b"))->getValue(), -2147483647 - 1);
}

}  // namespace
