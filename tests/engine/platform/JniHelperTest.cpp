// The VM's string form against the engine's UTF-8, without a VM.
#include "engine/platform/JniHelper.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using eng::JniHelper;

struct Case {
    const char* what;
    std::string utf8;
    std::string vmForm;
};

// Both directions are exact for well-formed text.
const Case kCases[] = {
    {"ascii", "Hello 12", "Hello 12"},
    {"empty", "", ""},
    {"nul", std::string("a\0b", 3),
     "a\xC0\x80"
     "b"},
    {"two and three bytes", "\xC3\xA9\xE5\x91\xA8\xE4\xB8\x89", "\xC3\xA9\xE5\x91\xA8\xE4\xB8\x89"},
    {"beyond U+FFFF", "\xF0\x9F\x98\x80", "\xED\xA0\xBD\xED\xB8\x80"},
};

TEST(JniHelperStrings, RoundTripsBothWays) {
    for (const Case& c : kCases) {
        EXPECT_EQ(JniHelper::utf8ToModifiedUtf8(c.utf8), c.vmForm) << c.what;
        EXPECT_EQ(JniHelper::modifiedUtf8ToUtf8(c.vmForm), c.utf8) << c.what;
    }
}

TEST(JniHelperStrings, MalformedInputBecomesReplacementCharacters) {
    const std::string replacement = "\xEF\xBF\xBD";
    // A stray continuation byte, a truncated sequence, an overlong slash, an encoded surrogate.
    EXPECT_EQ(JniHelper::utf8ToModifiedUtf8("a\x80z"), "a" + replacement + "z");
    EXPECT_EQ(JniHelper::utf8ToModifiedUtf8("\xE5\x91"), replacement + replacement);
    EXPECT_EQ(JniHelper::utf8ToModifiedUtf8("\xC0\xAF"), replacement + replacement);
    EXPECT_EQ(JniHelper::utf8ToModifiedUtf8("\xED\xA0\xBD"), replacement + replacement + replacement);
    // A lone high or low surrogate from the VM.
    EXPECT_EQ(JniHelper::modifiedUtf8ToUtf8("\xED\xA0\xBDx"), replacement + "x");
    EXPECT_EQ(JniHelper::modifiedUtf8ToUtf8("\xED\xB8\x80"), replacement);
}

TEST(JniHelperStrings, WithoutVmLookupsFailQuietly) {
    eng::JniMethodInfo info;
    EXPECT_EQ(JniHelper::getEnv(), nullptr);
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, "java/lang/Object", "hashCode", "()I"));
    EXPECT_EQ(info.env, nullptr);
}

}  // namespace
