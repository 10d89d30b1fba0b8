/*
 * Checks a label that takes each character from a strip of equal cells in a picture. The tests
 * read the quads the label built, without drawing a frame: the index in the text sets the
 * position, and the character's distance from the first one in the strip sets the texture cell.
 * They also cover changing the text, characters without a cell, colour with opacity, and pictures
 * or cell sizes that cannot be used.
 */
#include "engine/nodes/LabelAtlas.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"
#include "tests/support/Fixtures.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using eng::LabelAtlas;

// The fixture picture: 11 cells of 10 × 16 in one row, "0" to ":".
constexpr int kCellW = 10, kCellH = 16, kCells = 11;

struct LabelAtlasTest : testing::Test {
    eng::AutoreleasePool pool;
    void SetUp() override {
        // Loading the strip makes a texture, which needs a current GL context.
        ASSERT_NE(testsupport::ensureHeadlessGL(64, 64), nullptr) << "headless EGL is not available";
    }
    // The last argument names the character of the first cell. The result may be null, so tests
    // check it before use.
    static LabelAtlas* digits(const std::string& text) {
        return LabelAtlas::create(text, testsupport::fixturePath("labels/digits.png"), kCellW, kCellH, '0');
    }
};

TEST_F(LabelAtlasTest, QuadsTakeTheCellOfEachCharacterAndAreRewrittenInPlace) {
    eng::RefPtr<LabelAtlas> atlas = digits("09:5");
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->getQuads().size(), 4u);
    const auto* storage = atlas->getQuads().data();
    // An ASSERT inside a lambda leaves only the lambda: a wrong quad count skips the loop, and the
    // test goes on with the next text.
    auto check = [&](const std::string& text) {
        SCOPED_TRACE(text);
        ASSERT_EQ(atlas->getQuads().size(), text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto& q = atlas->getQuads()[i];
            const int cell = text[i] - '0';
            EXPECT_FLOAT_EQ(q.bl.x, static_cast<float>(i * kCellW));
            EXPECT_FLOAT_EQ(q.tr.x, static_cast<float>((i + 1) * kCellW));
            EXPECT_FLOAT_EQ(q.bl.y, 0);
            EXPECT_FLOAT_EQ(q.tr.y, kCellH);
            // For '5' the cell is 5 and u runs from 5/11 to 6/11. ':' follows '9' in ASCII, which
            // makes it cell 10, the last.
            EXPECT_FLOAT_EQ(q.bl.u, static_cast<float>(cell) / kCells);
            EXPECT_FLOAT_EQ(q.tr.u, static_cast<float>(cell + 1) / kCells);
            EXPECT_FLOAT_EQ(q.tl.v, 0);  // the picture's top row at the quad's top
            EXPECT_FLOAT_EQ(q.bl.v, 1);
        }
        EXPECT_EQ(atlas->getContentSize(), (eng::Size{static_cast<float>(text.size() * kCellW), kCellH}));
    };
    check("09:5");
    atlas->setString("12:4");
    check("12:4");
    atlas->setString("7");
    check("7");
    // The clock's texts never outgrow the first one: the storage stays where it was.
    EXPECT_EQ(atlas->getQuads().data(), storage);
}

TEST_F(LabelAtlasTest, CharactersWithoutACellLeaveABlank) {
    LabelAtlas* atlas =
        digits("1 x/;2");  // ' ', 'x' and '/' lie before or after the cells; ';' is one past ':'
    ASSERT_NE(atlas, nullptr);
    // Of six characters only '1' and '2' have a cell. The others make no quad but keep their
    // width, so '2', at index 5, starts at x = 50 and the label is 60 wide.
    ASSERT_EQ(atlas->getQuads().size(), 2u);
    EXPECT_FLOAT_EQ(atlas->getQuads()[0].bl.x, 0);
    EXPECT_FLOAT_EQ(atlas->getQuads()[1].bl.x, 5 * kCellW);
    EXPECT_EQ(atlas->getContentSize(), (eng::Size{6 * kCellW, kCellH}));
}

TEST_F(LabelAtlasTest, OpacityAndColourReachTheQuads) {
    LabelAtlas* atlas = digits("8");
    ASSERT_NE(atlas, nullptr);
    EXPECT_TRUE(atlas->isOpacityModifyRGB());
    atlas->setColor(eng::Color3B{255, 0, 100});
    // 51 / 255 is 0.2, so {255, 0, 100} comes out as {51, 0, 20} with alpha 51.
    atlas->setOpacity(51);
    // Premultiplied: the colour is scaled by the opacity too.
    EXPECT_EQ(atlas->getQuads()[0].tl.color, (eng::Color4B{51, 0, 20, 51}));
}

TEST_F(LabelAtlasTest, UnusablePictureOrCellsGiveNull) {
    testsupport::LogCapture log;
    EXPECT_EQ(LabelAtlas::create("1", testsupport::fixturePath("labels/missing.png"), kCellW, kCellH, '0'),
              nullptr);
    const auto picture = testsupport::fixturePath("labels/digits.png");
    EXPECT_EQ(LabelAtlas::create("1", picture, 0, kCellH, '0'), nullptr);
    // The strip is 16 high, so a cell of 17 does not fit even once.
    EXPECT_EQ(LabelAtlas::create("1", picture, kCellW, kCellH + 1, '0'), nullptr);
    EXPECT_TRUE(log.contains("cells of 10x17 do not fit a 110x16 picture"));
}

}  // namespace
