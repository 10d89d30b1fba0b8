// Unlock controls whose packaged pictures are missing: the pattern layer without its dot
// picture stays empty but still takes touches and never unlocks on them; the keypad builds the
// keys it has pictures for, and those still work.
#include "core/services/Layout.h"
#include "core/unlock/CCLinkingLayer.h"
#include "core/unlock/CCNumberLayer.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "tests/core/unlock/UnlockFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace unlocktest {
namespace {

class MissingPicturesTest : public UnlockFixture {
  protected:
    void SetUp() override {
        UnlockFixture::SetUp();
        savedRoot_ = eng::FileUtils::getInstance().getAssetRoot();
        eng::TextureCache::getInstance().removeAllTextures();
        eng::FileUtils::getInstance().setAssetRoot(testsupport::fixturePath("unlock/few-keys"));
    }
    void TearDown() override {
        parent_->removeAllChildren();
        eng::TextureCache::getInstance().removeAllTextures();
        eng::FileUtils::getInstance().setAssetRoot(savedRoot_);
        UnlockFixture::TearDown();
    }
    std::string savedRoot_;
};

TEST_F(MissingPicturesTest, PatternWithoutDotsTakesTouchesAndNeverUnlocks) {
    host_->setString("getPasswordL", "0");
    host_->setBoolean("isNumberExists", true);
    testsupport::LogCapture log;
    CCLinkingLayer* layer = put(CCLinkingLayer::createPlaced());
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_EQ(layer->getNodes()->count(), 0u);
    EXPECT_EQ(layer->getSwitchButton(), nullptr);
    EXPECT_EQ(log.count("cannot load picture 'lwp/point_a.png'"), 1u);
    host_->clearCalls();
    // Where the dot of code 0 would be, and the switch button's place: a plain touch each.
    tap(layer->getPosition() + eng::Vec2(71.5f, 506 + 71.5f));
    tap(layer->getPosition() + eng::Vec2(200, -40));
    const std::vector<std::string> expected{FakeHost::stringCall("getPasswordL"),
                                            FakeHost::stringCall("getPasswordL")};
    EXPECT_EQ(host_->calls(), expected);
    EXPECT_FALSE(layer->isSwitched());
}

TEST_F(MissingPicturesTest, KeypadWithTwoKeysStillWorks) {
    host_->setString("getPasswordN", "1221");
    CCNumberLayer* layer = put(CCNumberLayer::createPlaced(qmp(0.2f, 0.8f)));
    ASSERT_EQ(layer->getKeys()->count(), 2u);
    EXPECT_EQ(layer->getDeleteKey(), nullptr);
    EXPECT_EQ(layer->getCodeHint(), nullptr);
    host_->clearCalls();
    const eng::Vec2 one = layer->getPosition() + eng::Vec2(100, 466 + 100);
    const eng::Vec2 two = layer->getPosition() + eng::Vec2(233 + 100, 466 + 100);
    // Key 3's place has no key: accepted, nothing entered.
    tap(layer->getPosition() + eng::Vec2(466 + 100, 466 + 100));
    for (const eng::Vec2& key : {one, two, two, one}) tap(key);
    EXPECT_EQ(host_->count("Vibrate"), 4u);
    EXPECT_EQ(host_->count("end"), 1u);
}

}  // namespace
}  // namespace unlocktest
