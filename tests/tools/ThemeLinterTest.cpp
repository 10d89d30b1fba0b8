// Lint against the mistakes theme authors make: each case breaks one thing in a copy of a sound
// theme (tests/fixtures/lint/sound, which lints silently) and states every finding, message and
// line. Inputs over 64 KB (deep nesting, long files) are made here, never committed.
#include "tools/themecore/LintFinding.h"
#include "tools/themecore/ThemeLinter.h"

#include "tests/support/Fixtures.h"
#include "tools/themecore/Commands.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Edit = testsupport::FixtureEdit;

// Runs the linter over small themes on disk and compares its complete output with lists written
// out by hand. Most tests build their theme with themeWith(), which lays edits over a copy of the
// sound fixture, and read it back through lintLines() as one text line per finding. The edits
// usually replace a whole file, with lockerWith() and modifierWith() supplying the text around the
// one thing that is broken. Because the comparison is exact, the expected line numbers depend on
// the layout of those texts. The later tests cover deep nesting, odd bytes in names and font
// names.
std::string themeWith(const std::string& name, const std::vector<Edit>& edits) {
    return testsupport::fixtureCopy("lint/sound", "lint-" + name, edits);
}

// Keeps the findings in the order the linter returns them. Nothing is sorted here, so the expected
// lists check the order as well as the wording.
std::vector<std::string> lintLines(const std::string& root) {
    std::vector<std::string> lines;
    for (const themecore::LintFinding& finding : themecore::ThemeLinter(root).run())
        lines.push_back(themecore::lintFindingLine(finding));
    return lines;
}

const char* const kLocker = R"(<?xml version="1.0" encoding="utf-8"?>
<lwp width="720" height="1280">
  <bg>
    <image src="bg/sky.png" width="720" height="1280"/>
  </bg>
  <eff>
    <item src="sparks"/>
  </eff>
  <decorate>
    <sprite src="fish" name="fish" x="0.2" y="0.5"/>
    <sprite src="clock" name="clock" x="0.5" y="0.3"/>
    <text name="title" src="colorchange" content="Hi" fontsize="40" x="0.5" y="0.1"/>
  </decorate>
</lwp>
)";

// The sound theme's locker file with every from replaced.
std::string lockerWith(const std::string& from, const std::string& to) {
    // Works on a fresh copy each time, so edits never build up from one case to the next.
    std::string text = kLocker;
    // Without this check a pattern that no longer matches would give back the sound text
    // unchanged, and the case would fail further on with no hint of why. It does not stop the
    // test: the unchanged text is still returned.
    EXPECT_NE(text.find(from), std::string::npos) << from;
    // All matches are replaced because an element name stands in both its tags: "decorate>" has to
    // change in the opening and the closing one or the XML would not be well formed. The search
    // goes on after the inserted text, since some replacements contain the pattern. Replacing
    // "</decorate>" with "</decorate>" plus a toucheff element would otherwise find its own output
    // again and never end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string modifierWith(const std::string& child) {
    return "<modify>\n  <modify type=\"LoopEntitymodify\">\n    " + child + "\n  </modify>\n</modify>\n";
}

// The baseline for the cases below: they list only what their edit causes, so a finding in the
// untouched fixture would turn up in them too.
TEST(ThemeLinter, SoundThemeLintsSilently) {
    EXPECT_EQ(lintLines(testsupport::fixturePath("lint/sound")), std::vector<std::string>{});
}

// A theme to ship lints with no output; the shipped ones are read here, never rendered.
TEST(ThemeLinter, ShippedThemesLintSilently) {
    // Counts the themes really linted, since a loop that met none would pass without checking
    // anything.
    std::size_t themes = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(THEMECORE_SOURCE_DIR) / "themes")) {
        if (!fs::is_regular_file(entry.path() / "lwp.xml")) continue;
        ++themes;
        // A failure does not end the loop, so one run shows the findings of all the themes that
        // have any.
        EXPECT_EQ(lintLines(entry.path().string()), std::vector<std::string>{}) << entry.path().filename();
    }
    EXPECT_GE(themes, 6u);
}

TEST(ThemeLinter, EachMistakeHasItsMessageAtItsLine) {
    const std::string unusedFish = "fish/Sprite.xml:0: warning: unused file: nothing in the theme names it";
    struct Case {
        // Used twice: it becomes part of the name given to the fixture copy, and it labels the
        // failures of the case.
        const char* name;
        // Each edit pairs a path inside the theme with the file's new content. The path may be new
        // to the fixture, as with notes.xml, or replace one of its files.
        std::vector<Edit> edits;
        // One mistake may have several findings. With "pDuraton" the duration is never read, so
        // the loop around it takes no time and is reported as well. A rewritten fish/Sprite.xml
        // that no longer names swim.xml leaves that file unused. Letter case is an error where it
        // changes the meaning ("False" for visible) and a warning where it does not ("True").
        // Cells count from 0: a 4 by 1 grid ends at index 3, so lastIndex 9 is past it, and a
        // picture 16 wide does not split into 5 whole columns.
        std::vector<std::string> findings;
    } cases[] = {
        {"typo-attribute",
         {{"fish/swim.xml",
           modifierWith("<modify type=\"MoveBymodify\" pDuraton=\"6\" pX=\"0.1\" pY=\"1\"/>")}},
         {"fish/swim.xml:3: error: unknown attribute 'pDuraton' (did you mean 'pDuration'?)",
          "fish/swim.xml:2: warning: the loop's body takes no time: it runs again every frame (give it a "
          "pDuration)"}},
        {"sprite-type",
         {{"fish/Sprite.xml",
           "<sprite type=\"Statc\">\n  <res><item src=\"strip.png\"/></res>\n</sprite>\n"}},
         {"fish/Sprite.xml:1: error: unknown sprite type 'Statc' (did you mean 'Static'?): nothing is built",
          "fish/strip.png:0: warning: unused file: nothing in the theme names it",
          "fish/swim.xml:0: warning: unused file: nothing in the theme names it"}},
        {"part-kind",
         {{"clock/Sprite.xml",
           "<sprite type=\"Senior\">\n  <res>\n    <item as=\"hourhand\" src=\"hand.png\"/>\n  "
           "</res>\n</sprite>\n"}},
         {"clock/Sprite.xml:3: error: unknown part kind 'hourhand' (did you mean 'HourHand'? letter case "
          "counts): "
          "the part is left out",
          "clock/face.png:0: warning: unused file: nothing in the theme names it",
          "clock/hand.png:0: warning: unused file: nothing in the theme names it"}},
        {"attribute-case",
         {{"fish/Sprite.xml",
           "<sprite Type=\"Animated\">\n  <res><item src=\"strip.png\" col=\"4\" row=\"1\"/></res>\n"
           "</sprite>\n"}},
         {"fish/Sprite.xml:1: error: unknown attribute 'Type' (did you mean 'type'?)",
          "fish/Sprite.xml:1: error: no type: nothing is built (Static, Animated or Senior)",
          "fish/strip.png:0: warning: unused file: nothing in the theme names it",
          "fish/swim.xml:0: warning: unused file: nothing in the theme names it"}},
        {"section-name",
         {{"lwp.xml", lockerWith("decorate>", "decorations>")}},
         {"clock/Sprite.xml:0: warning: unused file: nothing in the theme names it",
          "clock/face.png:0: warning: unused file: nothing in the theme names it",
          "clock/hand.png:0: warning: unused file: nothing in the theme names it", unusedFish,
          "fish/strip.png:0: warning: unused file: nothing in the theme names it",
          "fish/swim.xml:0: warning: unused file: nothing in the theme names it",
          "lwp.xml:9: error: unknown element 'decorations' (did you mean 'decorate'?): it and everything in "
          "it are "
          "not read"}},
        {"root-element",
         {{"lwp.xml", lockerWith("lwp", "theme")}},
         {"lwp.xml:2: error: the root element is 'theme', not 'lwp': its attributes are not read"}},
        {"root-size",
         {{"lwp.xml", lockerWith("<lwp width=\"720\" height=\"1280\">", "<lwp>")}},
         {"lwp.xml:2: error: the root has no width: the design size is what every size of the theme is "
          "fitted by",
          "lwp.xml:2: error: the root has no height: the design size is what every size of the theme is "
          "fitted by"}},
        {"pixels-for-fraction",
         {{"lwp.xml", lockerWith("name=\"fish\" x=\"0.2\"", "name=\"fish\" x=\"756\"")}},
         {"lwp.xml:10: warning: x = 756 looks like pixels: x is a fraction of the screen (0 to 1)"}},
        {"alpha-255",
         {{"fish/swim.xml",
           modifierWith("<modify type=\"Alphamodify\" pDuration=\"1\" pFromAlpha=\"255\" pToAlpha=\"0\"/>")}},
         {"fish/swim.xml:3: warning: pFromAlpha = 255 is outside 0 to 1: opacity runs from 0 (clear) to 1 "
          "(opaque)"}},
        {"columns",
         {{"fish/Sprite.xml",
           "<sprite type=\"Animated\">\n  <res><item src=\"strip.png\" col=\"5\" "
           "row=\"1\"/></res>\n</sprite>\n"}},
         {"fish/Sprite.xml:2: warning: the picture 'strip.png' is 16x4: it does not divide into 5 columns "
          "and 1 row",
          "fish/swim.xml:0: warning: unused file: nothing in the theme names it"}},
        {"particles-without-size",
         {{"sparks/eff.xml",
           "<eff maxRate=\"10\" maxCount=\"5\">\n  <particle src=\"spark.png\" width=\"8\"/>\n</eff>\n"}},
         {"sparks/eff.xml:1: warning: the particles have no size: without a ScaleParticleInitializer (or "
          "ScaleParticlemodify) they start at size 0 and never show"}},
        {"scale-from",
         {{"fish/swim.xml",
           modifierWith("<modify type=\"Scalemodify\" pDuration=\"1\" pFromScaleX=\"1\" pToScaleX=\"2\"/>")}},
         {"fish/swim.xml:3: warning: 'pFromScaleX' is not read by Scalemodify"}},
        {"reverse-without-reverse",
         {{"fish/swim.xml", modifierWith("<modify type=\"Movemodify\" pDuration=\"1\" pReverse=\"true\"/>")}},
         {"fish/swim.xml:3: warning: Movemodify has no reverse: pReverse is not read"}},
        {"reverse-case",
         {{"fish/swim.xml", modifierWith("<modify type=\"FadeIn\" pDuration=\"1\" pReverse=\"True\"/>")}},
         {"fish/swim.xml:3: error: 'True' for pReverse is not 'true': letter case counts"}},
        {"visible-words",
         {{"clock/Sprite.xml",
           "<sprite type=\"Senior\">\n  <res>\n"
           "    <item src=\"face.png\" visible=\"no\"/>\n"
           "    <item src=\"face.png\" visible=\"False\"/>\n"
           "    <item src=\"hand.png\" visible=\"True\"/>\n  </res>\n</sprite>\n"}},
         {"clock/Sprite.xml:4: error: 'False' for visible is not 'false': letter case counts",
          "clock/Sprite.xml:3: warning: 'no' for visible reads as on: only 'false' is off",
          "clock/Sprite.xml:5: warning: 'True' for visible is not 'true': letter case counts"}},
        {"flag-case-that-keeps-its-meaning",
         {{"fish/swim.xml", modifierWith("<modify type=\"FadeIn\" pDuration=\"1\" pReverse=\"FALSE\"/>")}},
         {"fish/swim.xml:3: warning: 'FALSE' for pReverse is not 'false': letter case counts"}},
        {"click-animation-grid",
         {{"fish/Sprite.xml",
           "<sprite type=\"Animated\">\n  <res><item src=\"strip.png\" col=\"5\" row=\"1\"/></res>\n"
           "  <click>\n    <event type=\"animation\" firstIndex=\"2\" lastIndex=\"7\"/>\n  </click>\n"
           "</sprite>\n"}},
         {"fish/Sprite.xml:2: warning: the picture 'strip.png' is 16x4: it does not divide into 5 columns "
          "and 1 row",
          "fish/Sprite.xml:4: warning: lastIndex 7 is past the last of the 5 cells: the frames stop there",
          "fish/swim.xml:0: warning: unused file: nothing in the theme names it"}},
        {"modifier-type",
         {{"fish/swim.xml", modifierWith("<modify type=\"MoveBymodfy\" pDuration=\"1\"/>")}},
         {"fish/swim.xml:3: error: unknown modifier type 'MoveBymodfy' (did you mean 'MoveBymodify'?): no "
          "action"}},
        {"emitter-type",
         {{"sparks/eff.xml",
           "<eff type=\"CircleParticleEmiter\" maxRate=\"10\">\n  <particle src=\"spark.png\" width=\"8\"/>\n"
           "  <initializer><item type=\"ScaleParticleInitializer\" minScale=\"1\" "
           "maxScale=\"1\"/></initializer>\n"
           "</eff>\n"}},
         {"sparks/eff.xml:1: error: unknown emitter type 'CircleParticleEmiter' (did you mean "
          "'CircleParticleEmitter'?): a point emitter"}},
        {"initializer-type",
         {{"sparks/eff.xml",
           "<eff maxRate=\"10\">\n  <particle src=\"spark.png\" width=\"8\"/>\n  <initializer>\n"
           "    <item type=\"ScaleInitializer\" minScale=\"1\"/>\n  </initializer>\n</eff>\n"}},
         {"sparks/eff.xml:4: error: unknown initializer type 'ScaleInitializer': the item is skipped",
          "sparks/eff.xml:1: warning: the particles have no size: without a ScaleParticleInitializer (or "
          "ScaleParticlemodify) they start at size 0 and never show"}},
        {"grid-range",
         {{"fish/Sprite.xml",
           "<sprite type=\"Animated\">\n  <res><item src=\"strip.png\" col=\"4\" row=\"1\" "
           "firstIndex=\"2\" lastIndex=\"9\" eachDuration=\"100\"/></res>\n</sprite>\n"}},
         {"fish/Sprite.xml:2: warning: lastIndex 9 is past the last of the 4 cells: the frames stop there",
          "fish/swim.xml:0: warning: unused file: nothing in the theme names it"}},
        {"zero-rows",
         {{"fish/Sprite.xml",
           "<sprite type=\"Animated\">\n  <res><item src=\"strip.png\" col=\"4\" "
           "row=\"0\"/></res>\n</sprite>\n"}},
         {"fish/Sprite.xml:2: error: row = 0 is outside its range (at least 1): the loader refuses it",
          "fish/Sprite.xml:2: error: a grid of 4x0 cells has no frame",
          "fish/swim.xml:0: warning: unused file: nothing in the theme names it"}},
        {"click-items-and-missions",
         {{"fish/Sprite.xml",
           "<sprite type=\"Static\">\n  <res><item src=\"strip.png\"/></res>\n  <click>\n"
           "    <event type=\"animation\" firstIndex=\"0\" lastIndex=\"1\"/>\n"
           "    <event type=\"Modify\" src=\"swim.xml\" link=\"fsh\"/>\n  </click>\n</sprite>\n"},
          {"clock/Sprite.xml",
           "<sprite type=\"Senior\">\n  <res>\n"
           "    <item src=\"face.png\" name=\"face\" mission=\"fac=SHOW,face=HID\"/>\n"
           "    <item src=\"hand.png\" mission=\"a=SHO\"/>\n  </res>\n</sprite>\n"}},
         {"clock/Sprite.xml:3: error: mission 'face=HID' does nothing: the action is SHOW, HIDE or RANDOM "
          "(did you "
          "mean 'HIDE'?)",
          "clock/Sprite.xml:4: error: mission 'a=SHO' does nothing: the action is SHOW, HIDE or RANDOM (did "
          "you mean "
          "'SHOW'?)",
          "clock/Sprite.xml:3: warning: the mission names 'fac', which no composite part is called (did you "
          "mean "
          "'face'?)",
          "clock/Sprite.xml:4: warning: a mission of 5 characters or fewer never makes the part touchable",
          "fish/Sprite.xml:4: error: a click animation needs an Animated sprite's grid picture",
          "fish/Sprite.xml:5: error: unknown click type 'Modify' (did you mean 'modify'? letter case "
          "counts): the "
          "item adds nothing",
          "fish/Sprite.xml:5: warning: the link names 'fsh', which no decoration sprite is called (did you "
          "mean "
          "'fish'?)",
          "fish/swim.xml:0: warning: unused file: nothing in the theme names it"}},
        {"touch-effect",
         {{"lwp.xml", lockerWith("</decorate>", "</decorate>\n  <toucheff src=\"sparks\"/>")}},
         {"lwp.xml:14: warning: the attributes of 'toucheff' are read by nothing: a touch effect is a "
          "decoration "
          "sprite with globalEffect=\"Ripple\" or a .plist effect with globalEffect=\"Particle\""}},
        {"element-misplaced",
         {{"lwp.xml", lockerWith("  <eff>", "  <sprite src=\"fish\"/>\n  <eff>")}},
         {"lwp.xml:6: error: element 'sprite' is not read here: it belongs in 'bg' or 'decorate'"}},
        {"section-case",
         {{"lwp.xml",
           lockerWith("<bg>\n    <image src=\"bg/sky.png\" width=\"720\" height=\"1280\"/>\n  </bg>",
                      "<BG>\n    <image src=\"bg/sky.png\"/>\n  </BG>")}},
         {"bg/sky.png:0: warning: unused file: nothing in the theme names it",
          "lwp.xml:3: error: element 'BG' must be written 'bg': in another letter case it and everything in "
          "it are "
          "not read"}},
        {"plist-effect-attributes",
         {{"lwp.xml", lockerWith("<item src=\"sparks\"/>", "<item src=\"sparks\" x=\"0.5\"/>")}},
         {"lwp.xml:7: warning: x is read only for a .plist effect: an effect directory takes its own from "
          "eff.xml"}},
        {"unreadable-picture",
         {{"bg/sky.png", "not a picture at all"}},
         {"lwp.xml:4: error: 'bg/sky.png' is not a PNG or JPEG picture"}},
        {"unknown-file-kind",
         {{"notes.xml", "<notes>to do</notes>\n"}},
         {"notes.xml:0: warning: unknown file kind: its root 'notes' is no theme file's"}},
        {"font-path",
         {{"lwp.xml", lockerWith("fontsize=\"40\"", "fontsize=\"40\" fontname=\"/etc/passwd\"")}},
         {"lwp.xml:12: error: path '/etc/passwd' leads out of the theme directory"}},
        {"diy-sub-theme",
         {{"diy/decoration/hat/resource/locker.xml",
           "<lwp width=\"720\" height=\"1280\">\n  <decorate>\n    <sprite src=\"hat\" x=\"0.5\"/>\n  "
           "</decorate>\n"
           "</lwp>\n"}},
         {"diy/decoration/hat/resource/locker.xml:3: error: missing sprite directory "
          "'diy/decoration/hat/resource/hat'"}},
    };
    // The cases share nothing but the source fixture: each gets a copy with only its own edits, so
    // their order does not matter.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares whole lists, so an extra, missing or misplaced finding fails the case. The
        // check is not fatal and the remaining cases still run.
        EXPECT_EQ(lintLines(themeWith(c.name, c.edits)), c.findings);
    }
}

// Nested far past any stack (each level here is a few bytes; the files are megabytes): lint
// walks flat lists, so it answers, with the one finding of the outermost unknown element.
TEST(ThemeLinter, DeepNestingOfEveryFileKindIsWalkedWithoutRecursion) {
    constexpr std::size_t kModifierLevels = 60000;  // about 2 MB
    constexpr std::size_t kLevels = 300000;         // about 2 MB
    // Writes all the opening tags before any closing one, which makes a single chain of elements
    // and not a row of siblings: two levels of "<a>" give "<a><a></a></a>".
    auto nested = [](std::size_t levels, const std::string& open, const std::string& close) {
        std::string text;
        // This is the exact final size, as each level adds one opening and one closing tag. The
        // text then grows to megabytes without being moved.
        text.reserve(levels * (open.size() + close.size()));
        for (std::size_t i = 0; i < levels; ++i) text += open;
        for (std::size_t i = 0; i < levels; ++i) text += close;
        return text;
    };
    // These nested elements have a known type, so lint cannot stop at the first one as it does
    // with an unknown element. No finding is expected from any level, the empty innermost sequence
    // included.
    const std::string modifier =
        "<modify>" + nested(kModifierLevels, "<modify type=\"SequenceEntitymodify\">", "</modify>") +
        "</modify>\n";
    EXPECT_EQ(lintLines(themeWith("deep-modifier", {{"fish/swim.xml", modifier}})),
              std::vector<std::string>{});

    // The text has no line breaks, so however deep it goes it stays on the line where it is
    // inserted and the expected line numbers stay small.
    const std::string deep = nested(kLevels, "<a>", "</a>");
    EXPECT_EQ(
        lintLines(themeWith("deep-locker", {{"lwp.xml", lockerWith("</decorate>", deep + "</decorate>")}})),
        std::vector<std::string>{
            "lwp.xml:13: error: unknown element 'a': it and everything in it are not read"});
    // The res element comes after the nested one on purpose: face.png is not reported as unused,
    // so reading went on past the unknown element. hand.png is reported because the rewritten
    // sprite no longer names it.
    EXPECT_EQ(
        lintLines(themeWith("deep-sprite", {{"clock/Sprite.xml", "<sprite type=\"Senior\">" + deep +
                                                                     "<res><item src=\"face.png\" "
                                                                     "name=\"face\"/></res></sprite>\n"}})),
        (std::vector<std::string>{
            "clock/Sprite.xml:1: error: unknown element 'a': it and everything in it are not read",
            "clock/hand.png:0: warning: unused file: nothing in the theme names it"}));
    // The particle and its initializer follow the nested text here too. If lint lost its place
    // after the unknown element, spark.png would show up as unused or the particles as having no
    // size.
    const std::string effect =
        "<eff maxRate=\"10\">" + deep +
        "<particle src=\"spark.png\" width=\"8\"/><initializer><item "
        "type=\"ScaleParticleInitializer\" minScale=\"1\" maxScale=\"1\"/></initializer>"
        "</eff>\n";
    EXPECT_EQ(lintLines(themeWith("deep-effect", {{"sparks/eff.xml", effect}})),
              std::vector<std::string>{
                  "sparks/eff.xml:1: error: unknown element 'a': it and everything in it are not read"});
}

// A file name may hold any bytes: a line break, a terminal escape, a byte that is no UTF-8.
TEST(ThemeLinter, NamesAreEscapedInLinesAndValidUtf8InJson) {
    // A hex escape in a C++ literal takes in every hex digit that follows it. The ones here end
    // where they should because "n", "[" and a backslash are not hex digits; putting a letter from
    // a to f or a digit there would change the byte. The name also holds a real backslash, to show
    // that it is escaped too.
    const std::string onDisk = "bad\nname\x1b[31m\xff\\.png";
    // The line break in the picture's name is written as a character reference because XML turns a
    // raw one inside an attribute into a space. Renaming the picture in lwp.xml also leaves the
    // fixture's own bg/sky.png unused, hence the second finding below.
    const std::string root = themeWith(
        "odd-names", {{onDisk, "any"}, {"lwp.xml", lockerWith("bg/sky.png", "bg/line&#10;break.png")}});
    const std::vector<themecore::LintFinding> findings = themecore::ThemeLinter(root).run();
    std::vector<std::string> lines;
    for (const themecore::LintFinding& finding : findings)
        lines.push_back(themecore::lintFindingLine(finding));
    // In text output a control character or stray byte becomes \x and two hex digits, and a
    // backslash is doubled. The doubling keeps a name that really contains the four characters
    // \xff apart from one holding that byte.
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "bad\\x0aname\\x1b[31m\\xff\\\\.png:0: warning: unused file: nothing in the theme names it",
                  "bg/sky.png:0: warning: unused file: nothing in the theme names it",
                  "lwp.xml:4: error: missing picture 'bg/line\\x0abreak.png'"}));

    testing::internal::CaptureStdout();
    // The status is 1 with one error and two warnings found. The JSON output changes the form of
    // the findings, not the status: the plain run below returns 1 too.
    EXPECT_EQ(themecore::runLint({root, "--json"}), 1);
    // The capture ends before the fatal checks that follow. If one of them left the test with the
    // capture still open, a later CaptureStdout would abort the program.
    const std::string json = testing::internal::GetCapturedStdout();
    rapidjson::Document document;
    // By default RapidJSON copies string bytes without checking them, so a raw 0xff in a file name
    // would parse without complaint. The flag makes invalid UTF-8 a parse error.
    document.Parse<rapidjson::kParseValidateEncodingFlag>(json.c_str());
    ASSERT_FALSE(document.HasParseError()) << rapidjson::GetParseError_En(document.GetParseError()) << "\n"
                                           << json;
    ASSERT_TRUE(document.IsArray());
    // Must be fatal, as the lines below index the array and RapidJSON asserts on an index past its
    // end.
    ASSERT_EQ(document.Size(), 3u);
    // Control characters keep their value; a byte that is no UTF-8 is spelt out.
    EXPECT_STREQ(document[0]["file"].GetString(), "bad\nname\x1b[31m\\xff\\.png");
    // The parser turns JSON's own escape back into a real line break, so a program reading the
    // output gets the name as the theme gave it, where the text line shows \x0a.
    EXPECT_STREQ(document[2]["message"].GetString(), "missing picture 'bg/line\nbreak.png'");

    testing::internal::CaptureStdout();
    EXPECT_EQ(themecore::runLint({root}), 1);
    const std::string text = testing::internal::GetCapturedStdout();
    // One line break for each finding and none besides. Two of the messages carry a name with a
    // line break in it, so printing the names raw would give five.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
    // A raw escape byte would let a file name send commands to the terminal that shows the output.
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
}

// A font is named by its family; a name with a "/" is a font file, found inside the theme or refused.
TEST(ThemeLinter, FontNamesAreFamiliesNotPaths) {
    // Shared by the first two checks, which differ only in whether fonts/my.ttf exists in the
    // theme.
    const std::string withFont = lockerWith("fontsize=\"40\"", "fontsize=\"40\" fontname=\"fonts/my.ttf\"");
    EXPECT_EQ(lintLines(themeWith("font-missing", {{"lwp.xml", withFont}})),
              std::vector<std::string>{
                  "lwp.xml:12: error: missing font file 'fonts/my.ttf': the default face draws the text"});
    // With the file present the error drops to a warning, and the font is not listed as unused:
    // naming it here counts as a use. The content is not a real font, and no finding mentions
    // that.
    EXPECT_EQ(lintLines(themeWith("font-inside", {{"lwp.xml", withFont}, {"fonts/my.ttf", "a font"}})),
              std::vector<std::string>{"lwp.xml:12: warning: fontname 'fonts/my.ttf' is a font file: a theme "
                                       "names a font by its family"});
    // A path out of the theme is reported as just that, with no second finding about a missing
    // file. An absolute path gets the same message in the "font-path" case above.
    EXPECT_EQ(
        lintLines(
            themeWith("font-outside",
                      {{"lwp.xml", lockerWith("fontsize=\"40\"", "fontsize=\"40\" fontname=\"../x.ttf\"")}})),
        std::vector<std::string>{"lwp.xml:12: error: path '../x.ttf' leads out of the theme directory"});
}

}  // namespace
