// The string helpers, the style-name table, the live-label registry and the text-description
// registry.
#include "core/text/CEffectAdapter.h"
#include "core/text/CLabelBase.h"
#include "core/text/CQuelmTextMgr.h"
#include "core/text/CTextInfoMgr.h"
#include "core/text/QMDirectoryFiles.h"
#include "core/text/QMStringUtils.h"
#include "core/theme/TextInfo.h"
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Value.h"
#include "tests/support/Fixtures.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(TextStrings, Lower) {
    EXPECT_EQ(lower("myText"), "mytext");
    EXPECT_EQ(lower("DECORATION/Text/FadeChange.XML"), "decoration/text/fadechange.xml");
    EXPECT_EQ(lower(""), "");
    // The bytes of the two Chinese characters must reach the result untouched; lower-casing them
    // one by one as letters could break the sequence.
    EXPECT_EQ(lower("周三 ABC"), "周三 abc");  // multi-byte sequences pass unchanged
}

TEST(TextStrings, FloatToStringAlwaysTwoDecimals) {
    struct Row {
        float value;
        const char* text;
    };
    // The rows pin the rounding as well as the format. 0.999 carries up to "1.00", while -0.125 is
    // exactly representable in binary and lies halfway between two results, so it goes to the even
    // digit and gives "-0.12".
    const Row rows[] = {{0.5f, "0.50"},     {0.25f, "0.25"},  {0, "0.00"},         {1, "1.00"},
                        {-0.125f, "-0.12"}, {0.999f, "1.00"}, {123.456f, "123.46"}};
    for (const Row& row : rows) {
        char buffer[32];
        EXPECT_STREQ(floatToString(row.value, buffer, sizeof buffer), row.text) << row.value;
    }
    // With no buffer and a size of 0 the result is still a readable empty string. A null result
    // would fail here, since EXPECT_STREQ tells null from "".
    EXPECT_STREQ(floatToString(0.5f, nullptr, 0), "");
}

TEST(TextStrings, TrimParam) {
    struct Row {
        const char* in;
        const char* out;
    };
    // Leading spaces all go, but at most one trailing space does: "abc" followed by two spaces
    // keeps one of them, and " 12 " becomes "12". A tab is not a space here, so "\tabc" stays
    // whole.
    const Row rows[] = {{"", ""},           {"abc", "abc"},      {"  abc", "abc"},
                        {"abc  ", "abc "},  {"  a b  ", "a b "}, {"   ", ""},
                        {"\tabc", "\tabc"}, {" 12 ", "12"}};
    for (const Row& row : rows) {
        std::string text = row.in;
        trimParam(text);
        EXPECT_EQ(text, row.out) << "'" << row.in << "'";
    }
}

TEST(TextStrings, GetFirstParam) {
    struct Row {
        const char* in;
        const char* delimiters;
        int value;
        const char* rest;
    };
    // A call takes the first token off the text, returns its number and leaves what follows the
    // delimiter in the text. Number parsing skips leading blanks and stops at the first non-digit,
    // so " 42x " gives 42 and "abc" gives 0. A value too large for an int is held at the int
    // maximum, and text without a delimiter is used up whole.
    const Row rows[] = {
        {"", ",", 0, ""},
        {"99,238,23", ",", 99, "238,23"},
        {" 232,82", ",", 232, "82"},
        {"17", ",", 17, ""},
        {"abc,5", ",", 0, "5"},
        {" 42x ,7", ",", 42, "7"},
        {"1;2,3", ";,", 1, "2,3"},  // only the first delimiter character counts
        {"1,2;3", ";,", 1, "3"},
        {"1,2", ";,", 1, ""},  // no ";": the whole text is the token
        {"99999999999,1", ",", 2147483647, "1"},
    };
    for (const Row& row : rows) {
        std::string text = row.in;
        EXPECT_EQ(getFirstParam(text, row.delimiters), row.value) << row.in;
        EXPECT_EQ(text, row.rest) << row.in;
    }
}

TEST(TextStrings, StringToRgbColorReadsTheFirstTriple) {
    EXPECT_EQ(stringToRgbColor("99,238,23, 232,82,17, 60,132,198"), (eng::Color3B{99, 238, 23}));
    // 300 - 256 = 44 for red, and the blue component, which the text does not give, reads as 0.
    EXPECT_EQ(stringToRgbColor("300,1"), (eng::Color3B{44, 1, 0}));  // 8 bits kept
    EXPECT_EQ(stringToRgbColor(""), (eng::Color3B{0, 0, 0}));
}

TEST(EffectAdapter, StyleNamesByPrefixIgnoringCase) {
    struct Row {
        const char* name;
        int type;
    };
    // The name is matched as a prefix of the table's entries, and where several entries fit, the
    // earlier one wins: "c" and "Color" give the colour change, and a further letter as in
    // "colorl" is needed to reach another style. The empty name is plain text although it is a
    // prefix of everything. "colorChange.xml" is plain text too, because the entries with an
    // extension begin with the directory.
    const Row rows[] = {
        {"", kLabelPlainText},
        {"Color", kLabelColorChange},  // a prefix of "colorchange"
        {"colorl", kLabelColorLeftFlow},
        {"colorleftflowx", kLabelPlainText},  // longer than every entry
        {"DECORATION/TEXT/FADECHANGE.XML", kLabelFadeChange},
        {"decoration/text/scaleChange.xml", kLabelScaleChange},
        {"decoration/text/", kLabelColorChange},  // a prefix of the first path
        {"c", kLabelColorChange},
        {"colorr", kLabelColorRightFlow},
        {"colorm", kLabelColorMask},
        {"r", kLabelRightColorFlowChange},
        {"ra", kLabelRainbowRotation},
        {"ro", kLabelRotateChange},
        {"unknown", kLabelPlainText},
        {"colorChange.xml", kLabelPlainText},
    };
    for (const Row& row : rows) EXPECT_EQ(CEffectAdapter::analysisLabelType(row.name), row.type) << row.name;
    // Every style name, in three letter cases, gives its own type.
    for (std::size_t i = 0; i < CEffectAdapter::kEffectCount; ++i) {
        // The table index doubles as the type constant, so this loop breaks when the table and the
        // constants are reordered separately. It also shows that no full name is caught by another
        // entry's prefix match.
        const std::string name = CEffectAdapter::effectName(i);
        std::string upper = name, mixed = name;
        std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
        mixed[0] = static_cast<char>(::toupper(mixed[0]));
        for (const std::string& spelling : {name, upper, mixed})
            EXPECT_EQ(CEffectAdapter::analysisLabelType(spelling), static_cast<int>(i)) << spelling;
    }
}

TEST(QuelmTextMgr, RegistersByLowerCasedTagAndEmptiesOnRemove) {
    eng::AutoreleasePool pool;
    ASSERT_NE(testsupport::ensureHeadlessGL(64, 64), nullptr);
    // The registry is one shared instance that outlives a test, so labels registered by an earlier
    // test must go before the counts below mean anything.
    CQuelmTextMgr::release();
    CQuelmTextMgr* registry = CQuelmTextMgr::getInstance();
    // Labels without text images are enough here: the registry only holds them.
    eng::RefPtr<CLabelBase> first(CLabelBase::create("a", false, "Arial", 12, {}, eng::TextHAlignment::Left));
    eng::RefPtr<CLabelBase> second(
        CLabelBase::create("b", false, "Arial", 12, {}, eng::TextHAlignment::Left));
    ASSERT_TRUE(first && second);
    // A null label and an empty tag are both refused, and neither leaves an entry behind.
    EXPECT_FALSE(registry->setQuelmText(nullptr, "myText"));
    EXPECT_FALSE(registry->setQuelmText(first.get(), ""));
    EXPECT_EQ(registry->count(), 0u);

    // Counts are compared with this starting value, because the RefPtr above, and possibly the
    // pool, hold references of their own. Both labels were created the same way, so the value
    // serves for the second one as well.
    const unsigned held = first->getReferenceCount();
    EXPECT_TRUE(registry->setQuelmText(first.get(), "myText"));
    EXPECT_EQ(registry->getQuelmTextByTag("MYTEXT"), first.get());
    EXPECT_EQ(first->getReferenceCount(), held + 1);
    // Replacing the label under a tag must release the old one, so the first label falls back to
    // its starting count while the second gains one reference.
    EXPECT_TRUE(registry->setQuelmText(second.get(), "MyText"));  // same tag once lower-cased
    EXPECT_EQ(registry->getQuelmTextByTag("myText"), second.get());
    EXPECT_EQ(first->getReferenceCount(), held);
    // Registering the label that already holds the tag must neither add a second reference nor
    // lose the existing one.
    EXPECT_TRUE(registry->setQuelmText(second.get(), "mytext"));  // again: still held
    EXPECT_EQ(second->getReferenceCount(), held + 1);
    EXPECT_TRUE(registry->setQuelmText(first.get(), "other"));
    EXPECT_EQ(registry->count(), 2u);

    // An empty tag removes nothing. Any other tag clears the whole registry, even one that matches
    // no entry, so callers cannot use this to drop a single label.
    registry->removeQuelmTextByTag("");
    EXPECT_EQ(registry->count(), 2u);
    registry->removeQuelmTextByTag("nothing-registered-under-this");
    EXPECT_EQ(registry->count(), 0u);
    EXPECT_EQ(registry->getQuelmTextByTag("myText"), nullptr);
    CQuelmTextMgr::release();
}

TEST(TextInfoMgr, GenerateTextInfoTag) {
    struct Row {
        const char* name;
        const char* tag;
    };
    // The name is lower-cased, then four characters are erased from the first dot on, whatever
    // they are. "wave.action.xml" loses ".act" and becomes "waveion.xml", "x.xmlx" becomes "xx",
    // and "a.b" has only two characters to lose. A dot in first place is left alone, so ".xml"
    // stays.
    const Row rows[] = {{"colorChange.xml", "colorchange"},
                        {".xml", ".xml"},
                        {"Wave.Action.xml", "waveion.xml"},
                        {"NoDot", "nodot"},
                        {"a.b", "a"},
                        {"x.xmlx", "xx"},
                        {"", ""},
                        {"Fade.XML.bak", "fade.bak"}};
    for (const Row& row : rows) EXPECT_EQ(CTextInfoMgr::GenerateTextInfoTag(row.name), row.tag) << row.name;
}

TEST(TextInfoMgr, DirectoryFileListNamesRegularFilesOnly) {
    eng::AutoreleasePool pool;
    eng::RefPtr<eng::Array> names(eng::Array::create());
    ASSERT_TRUE(QM::getDirectoryFileList(testsupport::fixturePath("text/descriptions"), names.get()));
    std::vector<std::string> found;
    for (const auto& name : *names) found.push_back(static_cast<eng::String*>(name.get())->getString());
    // Directory order differs between systems, so the names are sorted first. The comparison is by
    // byte, which puts the capital C of "ColorChange.xml" ahead of the lower-case names.
    std::sort(found.begin(), found.end());
    // The sub-directory and the symbolic link are not listed.
    EXPECT_EQ(found, (std::vector<std::string>{"ColorChange.xml", "broken.xml", "flagZero.xml",
                                               "scaleOver.xml", "wave.xml"}));
    EXPECT_FALSE(QM::getDirectoryFileList(testsupport::fixturePath("text/no-such-directory"), names.get()));
    EXPECT_FALSE(QM::getDirectoryFileList("", names.get()));
}

TEST(TextInfoMgr, InitLoadsEveryDescriptionOnceAndKeepsTheGoodOnes) {
    eng::AutoreleasePool pool;
    CTextInfoMgr::release();
    CTextInfoMgr* infos = CTextInfoMgr::getInstance();
    EXPECT_FALSE(infos->isInitSucceed());
    EXPECT_EQ(infos->getTextInfoByTag("colorchange"), nullptr);

    // A failed init must leave the manager open for another attempt; the successful init further
    // down depends on that.
    EXPECT_FALSE(infos->init(testsupport::fixturePath("text/no-such-directory")));
    EXPECT_FALSE(infos->isInitSucceed());
    EXPECT_FALSE(infos->init(""));

    // The capture has to stand before the load, since the message checked below is logged while
    // the descriptions are read.
    testsupport::LogCapture log;
    ASSERT_TRUE(infos->init(testsupport::fixturePath("text/descriptions")));
    EXPECT_TRUE(infos->isInitSucceed());
    // Kept: ColorChange.xml and wave.xml; the file with flag 0, the failing scale check and the
    // broken file yield nothing.
    EXPECT_EQ(infos->count(), 2u);
    // Lookup ignores case: the tag was stored as "colorchange".
    TextInfo* colour = infos->getTextInfoByTag("ColorChange");
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->nFlag, 1u);
    EXPECT_FLOAT_EQ(colour->colorAction.fDuration, 0.5f);
    EXPECT_EQ(colour->colorAction.nNum, 2);
    EXPECT_EQ(colour->colorAction.strColor, "1,2,3, 4,5,6");
    EXPECT_FLOAT_EQ(colour->scaleAction.fScaleTo, 1.6f);  // the initial value of an absent action
    TextInfo* wave = infos->getTextInfoByTag("wave");
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->waveAction.nNum, 4);
    EXPECT_FLOAT_EQ(wave->waveAction.fAmplitude, 12.5f);
    EXPECT_EQ(infos->getTextInfoByTag("flagzero"), nullptr);
    EXPECT_EQ(infos->getTextInfoByTag("scaleover"), nullptr);
    EXPECT_TRUE(log.contains("#### Error : ScaleAction's fDuration * 4 > fMaxDuration"));

    // Loaded once: a second init, even of another directory, changes nothing.
    EXPECT_TRUE(infos->init(testsupport::fixturePath("theme-text")));
    EXPECT_EQ(infos->count(), 2u);
    // An empty directory is refused even after a successful load, and it also clears the success
    // flag. Callers that test isInitSucceed therefore see the last refusal, not the earlier load.
    EXPECT_FALSE(infos->init(""));
    EXPECT_FALSE(infos->isInitSucceed());
    CTextInfoMgr::release();
}

}  // namespace
