/*
 * Checks the way from a text style file to a TextInfo: CTextXml loads the file into records, then
 * getTextInfo() copies them over a structure that starts with defaults and checks each action's
 * duration. One table drives the main test, and a row states its result as changes to a default
 * TextInfo, so members the file must leave alone are compared as well. Whether the file loaded and
 * whether the TextInfo was filled are separate results. The pool is declared first in each test so
 * that it outlives the references taken after it.
 */
#include "core/theme/CTextXml.h"
#include "core/theme/TextInfo.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "tests/support/Fixtures.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Every member, so that a row shows exactly which ones a file changed.
void expectSameInfo(const TextInfo& actual, const TextInfo& expected) {
    // Integers and strings must match exactly, while durations and factors allow the small
    // rounding that parsing decimal text can bring.
    EXPECT_EQ(actual.nFlag, expected.nFlag);
    EXPECT_FLOAT_EQ(actual.fMaxDuration, expected.fMaxDuration);
    EXPECT_FLOAT_EQ(actual.colorAction.fDuration, expected.colorAction.fDuration);
    EXPECT_EQ(actual.colorAction.nNum, expected.colorAction.nNum);
    EXPECT_EQ(actual.colorAction.strColor, expected.colorAction.strColor);
    EXPECT_FLOAT_EQ(actual.positionAction.fDuration, expected.positionAction.fDuration);
    EXPECT_EQ(actual.positionAction.nMoveByX, expected.positionAction.nMoveByX);
    EXPECT_EQ(actual.positionAction.nMoveByY, expected.positionAction.nMoveByY);
    EXPECT_FLOAT_EQ(actual.scaleAction.fDuration, expected.scaleAction.fDuration);
    EXPECT_FLOAT_EQ(actual.scaleAction.fScaleTo, expected.scaleAction.fScaleTo);
    EXPECT_FLOAT_EQ(actual.rotationAction.fDuration, expected.rotationAction.fDuration);
    EXPECT_EQ(actual.rotationAction.nRotateBy, expected.rotationAction.nRotateBy);
    EXPECT_FLOAT_EQ(actual.fadeAction.fDuration, expected.fadeAction.fDuration);
    EXPECT_FLOAT_EQ(actual.waveAction.fDuration, expected.waveAction.fDuration);
    EXPECT_EQ(actual.waveAction.nNum, expected.waveAction.nNum);
    EXPECT_FLOAT_EQ(actual.waveAction.fAmplitude, expected.waveAction.fAmplitude);
    EXPECT_FLOAT_EQ(actual.colorFlowAction.fDuration, expected.colorFlowAction.fDuration);
    EXPECT_EQ(actual.colorFlowAction.nNum, expected.colorFlowAction.nNum);
    EXPECT_EQ(actual.colorFlowAction.strColor, expected.colorFlowAction.strColor);
    EXPECT_EQ(actual.colorFlowAction.nFlag, expected.colorFlowAction.nFlag);
    EXPECT_EQ(actual.colorFlowAction.nFlowWidth, expected.colorFlowAction.nFlowWidth);
}

// The table rows build their expectation on TextInfo::create() and could miss a changed default,
// so the numbers themselves are pinned here.
TEST(TextInfo, StartsWithTheStyleDefaults) {
    eng::AutoreleasePool pool;
    TextInfo* info = TextInfo::create();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->nFlag, 0u);
    EXPECT_FLOAT_EQ(info->fMaxDuration, 3.2f);
    EXPECT_FLOAT_EQ(info->colorAction.fDuration, 0.8f);
    EXPECT_EQ(info->colorAction.nNum, 3);
    EXPECT_EQ(info->colorAction.strColor, "99,238,23, 232,82,17, 60,132,198");
    EXPECT_FLOAT_EQ(info->positionAction.fDuration, 0.8f);
    EXPECT_EQ(info->positionAction.nMoveByX, 80);
    EXPECT_EQ(info->positionAction.nMoveByY, 80);
    EXPECT_FLOAT_EQ(info->scaleAction.fDuration, 0.8f);
    EXPECT_FLOAT_EQ(info->scaleAction.fScaleTo, 1.6f);
    EXPECT_FLOAT_EQ(info->rotationAction.fDuration, 0.8f);
    EXPECT_EQ(info->rotationAction.nRotateBy, 60);
    EXPECT_FLOAT_EQ(info->fadeAction.fDuration, 0.8f);
    EXPECT_FLOAT_EQ(info->waveAction.fDuration, 0.8f);
    EXPECT_EQ(info->waveAction.nNum, 1);
    EXPECT_FLOAT_EQ(info->waveAction.fAmplitude, 8.0f);
    EXPECT_FLOAT_EQ(info->colorFlowAction.fDuration, 0.2f);
    EXPECT_EQ(info->colorFlowAction.nNum, 3);
    EXPECT_EQ(info->colorFlowAction.strColor, "14,175,38, 238,205,136, 142,47,121");
    EXPECT_EQ(info->colorFlowAction.nFlag, 2);
    EXPECT_EQ(info->colorFlowAction.nFlowWidth, 30);
}

// One fixture below theme-text and its outcome. loads is the result expected from
// loadDataFromFile() and filled the one from getTextInfo(), so a file can load and still be
// refused.
struct TextCase {
    const char* file;
    bool loads;
    bool filled;
    // Applied to a default TextInfo: the members the file must have written.
    std::function<void(TextInfo&)> expected;
    const char* logLine;  // "" when no error line is expected
};

class TextXmlFiles : public testing::TestWithParam<TextCase> {};

TEST_P(TextXmlFiles, FillsTextInfoAndChecksDurations) {
    eng::AutoreleasePool pool;
    const TextCase& row = GetParam();
    testsupport::LogCapture log;
    // The object starts with one reference and the RefPtr takes a second; giving back the first
    // leaves the RefPtr as sole owner.
    eng::RefPtr<CTextXml> xml(new CTextXml(false));
    xml->release();
    EXPECT_EQ(xml->loadDataFromFile(testsupport::fixturePath(std::string("theme-text/") + row.file), ""),
              row.loads);
    eng::RefPtr<TextInfo> info(TextInfo::create());
    // Drops whatever the load logged, so the counts below cover getTextInfo() alone.
    log.clear();
    EXPECT_EQ(xml->getTextInfo(*info), row.filled);
    eng::RefPtr<TextInfo> expected(TextInfo::create());
    row.expected(*expected);
    // Compared after a refusal too: the structure is not rolled back, and the row states which
    // members were written before the check failed.
    expectSameInfo(*info, *expected);
    if (row.logLine[0] != '\0') {
        EXPECT_EQ(log.count(row.logLine), 1u) << row.logLine;
    } else {
        EXPECT_EQ(log.count("#### Error : "), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, TextXmlFiles,
    testing::Values(
        // Only the root with a non-zero flag: every action keeps its initial values.
        TextCase{"rootOnly.xml", true, true, [](TextInfo& i) { i.nFlag = 1; }, ""},
        // Flag 0 or missing: no TextInfo, whatever the actions; nothing of them is read.
        TextCase{"flagZero.xml", true, false, [](TextInfo&) {}, ""},
        TextCase{"noFlag.xml", true, false, [](TextInfo&) {}, ""},
        TextCase{"full.xml", true, true,
                 [](TextInfo& i) {
                     i.nFlag = 7;
                     // Several durations here sit right on the limit of 4.0: 2 x 2.0 for the
                     // position, 4 x 1.0 for the scale, and 4.0 itself for fade and wave. Equality
                     // passes, as the checks refuse only larger values.
                     i.fMaxDuration = 4.0f;
                     i.colorAction = {1.5f, 4, "1,2,3, 4,5,6"};
                     i.positionAction = {2.0f, -30, 45};
                     i.scaleAction = {1.0f, 2.25f};
                     i.rotationAction = {0.5f, -90};
                     i.fadeAction = {4.0f};
                     i.waveAction = {4.0f, 6, 12.5f};
                     i.colorFlowAction = {0.05f, 2, "7,8,9", 1, 44};
                 },
                 ""},
        // 2 x 1.6 is not above 3.2; 2 x 1.61 is.
        TextCase{"positionBoundary.xml", true, true,
                 [](TextInfo& i) {
                     i.nFlag = 1;
                     // Doubling a binary float is exact, so 2 x 1.6f is the same value as 3.2f and
                     // the boundary does not hinge on rounding.
                     i.positionAction = {1.6f, 1, 2};
                 },
                 ""},
        TextCase{"positionOver.xml", true, false,
                 [](TextInfo& i) {
                     i.nFlag = 1;
                     // The duration is stored before it is checked, so the refused value stays in
                     // the structure while both move distances keep their default of 80.
                     i.positionAction.fDuration = 1.61f;
                 },
                 "#### Error : PositionAction's fDuration *2 > fMaxDuration"},
        // 4 x 0.81 = 3.24 fails; colour was read before it, and nothing after it is read.
        TextCase{"scaleOver.xml", true, false,
                 [](TextInfo& i) {
                     i.nFlag = 1;
                     i.colorAction = {0.5f, 9, "c"};
                     i.scaleAction.fDuration = 0.81f;
                 },
                 "#### Error : ScaleAction's fDuration * 4 > fMaxDuration"},
        TextCase{"scaleBoundary.xml", true, true,
                 [](TextInfo& i) {
                     i.nFlag = 1;
                     i.scaleAction = {0.8f, 3.0f};
                 },
                 ""},
        TextCase{"colorOver.xml", true, false,
                 [](TextInfo& i) {
                     i.nFlag = 1;
                     // The colour duration is checked without a factor: 3.3 is compared directly
                     // with 3.2.
                     i.colorAction.fDuration = 3.3f;
                 },
                 "#### Error : ColorAction's fDuration > fMaxDuration"},
        // A present element without "num" or "color" sets them to 0 and "".
        TextCase{"colorNoNum.xml", true, true,
                 [](TextInfo& i) {
                     i.nFlag = 1;
                     // The default count of 3 and the default colours are overwritten, so keeping
                     // them requires leaving the whole element out of the file.
                     i.colorAction = {0.5f, 0, ""};
                 },
                 ""},
        TextCase{"rotationOver.xml", true, false,
                 [](TextInfo& i) {
                     i.nFlag = 1;
                     i.fMaxDuration = 2.0f;
                     // 4 x 0.6 is 2.4, above this row's maximum of 2.0. The angle stays at its
                     // default of 60 because reading ends at the check.
                     i.rotationAction.fDuration = 0.6f;
                 },
                 "#### Error : RotationAction's fDuration * 4 > fMaxDuration"},
        TextCase{"fadeOver.xml", true, false,
                 [](TextInfo& i) {
                     i.nFlag = 1;
                     i.fMaxDuration = 2.0f;
                     i.fadeAction.fDuration = 2.1f;
                 },
                 "#### Error : FadeAction's fDuration > fMaxDuration"},
        TextCase{"fadeBoundary.xml", true, true,
                 [](TextInfo& i) {
                     i.nFlag = 1;
                     i.fMaxDuration = 2.0f;
                     i.fadeAction.fDuration = 2.0f;
                 },
                 ""},
        TextCase{"waveOver.xml", true, false,
                 [](TextInfo& i) {
                     i.nFlag = 1;
                     i.fMaxDuration = 2.0f;
                     // The wave duration is compared as it stands, 2.5 against 2.0; its count and
                     // amplitude keep the defaults 1 and 8.
                     i.waveAction.fDuration = 2.5f;
                 },
                 "#### Error : WaveAction's fDuration > fMaxDuration"},
        // The colour flow is checked against a minimum, not the maximum.
        TextCase{"colorFlowShort.xml", true, false,
                 [](TextInfo& i) {
                     i.nFlag = 1;
                     i.colorFlowAction.fDuration = 0.0005f;
                 },
                 "#### Error : ColorFlowAction's fDuration < 0.001"},
        TextCase{"colorFlowNoDuration.xml", true, false,
                 [](TextInfo& i) {
                     i.nFlag = 1;
                     i.fMaxDuration = 0.0f;
                     // A duration of 0 would pass a check against a maximum of 0, since equality
                     // is allowed there; it is the minimum of 0.001 that refuses it.
                     i.colorFlowAction.fDuration = 0.0f;
                 },
                 "#### Error : ColorFlowAction's fDuration < 0.001"},
        TextCase{"colorFlowMinimum.xml", true, true,
                 [](TextInfo& i) {
                     i.nFlag = 1;
                     i.fMaxDuration = 0.0f;
                     // Exactly the minimum passes, although 0.001 is above the maximum of 0, so
                     // the maximum plays no part for this action.
                     i.colorFlowAction = {0.001f, 9, "x", 5, 3};
                 },
                 ""},
        // Without "maxDuration" the maximum is 0: any present action with a positive duration fails,
        // except the colour flow.
        TextCase{"noMaxDuration.xml", true, false,
                 [](TextInfo& i) {
                     i.nFlag = 1;
                     i.fMaxDuration = 0.0f;
                     i.waveAction.fDuration = 0.2f;
                 },
                 "#### Error : WaveAction's fDuration > fMaxDuration"},
        TextCase{"noMaxDurationFlowOnly.xml", true, true,
                 [](TextInfo& i) {
                     i.nFlag = 1;
                     i.fMaxDuration = 0.0f;
                     i.colorFlowAction = {0.2f, 4, "y", 3, 10};
                 },
                 ""},
        // A second element of an action replaces the first.
        TextCase{"secondElement.xml", true, true,
                 [](TextInfo& i) {
                     i.nFlag = 1;
                     // The amplitude ends as 0 and not as the default 8: a present element writes
                     // the whole structure, and no default is mixed back in.
                     i.waveAction = {0.3f, 2, 0.0f};
                 },
                 ""},
        // Action elements written in other letter cases open their section but are stored under the
        // name as written, so the readers do not find them.
        TextCase{"capitals.xml", true, true, [](TextInfo& i) { i.nFlag = 1; }, ""},
        TextCase{"outsideSections.xml", true, true, [](TextInfo& i) { i.nFlag = 1; }, ""}));

TEST(TextXml, FileWithoutElementsYieldsNoTextInfo) {
    eng::AutoreleasePool pool;
    for (const char* file : {"theme-text/empty.xml", "theme-text/missing.xml"}) {
        // A new capture in each round makes the expected single line a count per file.
        // getTextInfo() may be called after a failed load; it logs the failure itself and leaves
        // the structure untouched.
        testsupport::LogCapture log;
        eng::RefPtr<CTextXml> xml(new CTextXml(false));
        xml->release();
        EXPECT_FALSE(xml->loadDataFromFile(testsupport::fixturePath(file), ""));
        eng::RefPtr<TextInfo> info(TextInfo::create());
        EXPECT_FALSE(xml->getTextInfo(*info)) << file;
        EXPECT_EQ(log.count("##### parser text xml failed"), 1u) << file;
        // The temporary RefPtr lives until the end of this statement, long enough for the
        // reference passed to the comparison.
        expectSameInfo(*info, *eng::RefPtr<TextInfo>(TextInfo::create()));
    }
}

TEST(TextXml, TruncatedFileLoadsAsFalseButKeepsWhatWasRead) {
    eng::AutoreleasePool pool;
    eng::RefPtr<CTextXml> xml(new CTextXml(false));
    xml->release();
    EXPECT_FALSE(xml->loadDataFromFile(testsupport::fixturePath("theme-text/truncated.xml"), ""));
    // The section was stored with its attributes before the parser ran into the error, so a caller
    // that carries on after false works with partial data.
    ASSERT_NE(xml->getObject("colorAction"), nullptr);
    EXPECT_EQ(xml->getObject("colorAction")->getAttributeText("color"), "t");
}

TEST(TextXml, ReadersLeaveTheirStructureWhenTheElementIsAbsent) {
    eng::AutoreleasePool pool;
    eng::RefPtr<CTextXml> xml(new CTextXml(false));
    xml->release();
    ASSERT_TRUE(xml->loadDataFromFile(testsupport::fixturePath("theme-text/rootOnly.xml"), ""));
    // A duration of 9.0 against a maximum of 0.0 would be refused if it were checked, so the true
    // result shows that an absent element skips the check as well as the copying.
    ColorAction color{9.0f, 1, "keep"};
    EXPECT_TRUE(xml->getColorActionInfo(color, 0.0f));
    EXPECT_FLOAT_EQ(color.fDuration, 9.0f);
    EXPECT_EQ(color.strColor, "keep");
    // In the same way 0.0 lies below the minimum of 0.001, yet it passes because the file has no
    // colour flow element.
    ColorFlowAction flow{0.0f, 1, "keep", 1, 1};
    EXPECT_TRUE(xml->getColorFlowActionInfo(flow));
    EXPECT_EQ(flow.strColor, "keep");
}

TEST(TextXml, ActionRecordsCarryTheParsersOrigin) {
    eng::AutoreleasePool pool;
    eng::RefPtr<CTextXml> xml(new CTextXml(true));
    xml->release();
    // Both parts of the origin, the true given to the constructor and the "texts" given here, are
    // expected on each action record, not just on the parser itself.
    ASSERT_TRUE(xml->loadDataFromFile(testsupport::fixturePath("theme-text/full.xml"), "texts"));
    for (const char* key : {"colorAction", "positionAction", "scaleAction", "rotationAction", "fadeAction",
                            "waveAction", "colorFlowAction"}) {
        CXmlData* record = xml->getObject(key);
        ASSERT_NE(record, nullptr) << key;
        EXPECT_TRUE(record->isDiy());
        EXPECT_EQ(record->getRelationPath()->getString(), "texts");
    }
    // Elements inside an action element are ignored.
    EXPECT_EQ(xml->getObject("ignored"), nullptr);
    // The outer element keeps its own duration, the same 1.5 that the full.xml row expects, so the
    // ignored elements inside it did not overwrite its attributes.
    EXPECT_EQ(xml->getObject("colorAction")->getAttributeText("duration"), "1.5");
}

}  // namespace
