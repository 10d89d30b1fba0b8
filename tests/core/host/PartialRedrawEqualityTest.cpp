// Partial redraw draws the frames a whole redraw draws, pixel for pixel: every scene fixture
// and the frozen copies of the shipped themes run at 270 × 480 for a few hundred frames, with
// drags and taps, a switch to the lock screen and between its lock types, and a lost surface,
// and after every frame the scene is drawn again whole, as it is, to compare with. The
// wallpaper export's texture is compared the same way.
#include "core/host/HelloWorld.h"
#include "core/host/RendererHost.h"
#include "core/scene/COrinSence.h"
#include "core/touch/CQMTouchMgr.h"
#include "core/unlock/CLockType.h"
#include "engine/Director.h"
#include "engine/TimeOfDay.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"
#include "tests/support/Fixtures.h"
#include "tests/support/SceneFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 270, kHeight = 480;
constexpr float kStep = 1.0f / 30;
constexpr int kFrames = 240;
constexpr int kExportFrames = 60;
// The folders of theme fixtures whose every theme (a folder with lwp.xml) is compared.
constexpr const char* kThemeFolders[] = {"scene", "effects", "shipped"};
// Single themes of other fixture folders: a clock-only theme and one with lock pictures.
constexpr const char* kSingleThemes[] = {"cli/clock", "unlock/theme", "host/theme"};

std::vector<std::string> fixtureThemes() {
    std::vector<std::string> themes;
    for (const char* folder : kThemeFolders) {
        std::error_code error;
        for (const auto& entry :
             std::filesystem::directory_iterator(testsupport::fixturePath(folder), error)) {
            if (std::filesystem::exists(entry.path() / "lwp.xml"))
                themes.push_back(std::string(folder) + "/" + entry.path().filename().string());
        }
    }
    std::sort(themes.begin(), themes.end());
    for (const char* theme : kSingleThemes) themes.emplace_back(theme);
    return themes;
}

std::string testName(const testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class PartialRedrawEquality : public testsupport::SceneFixture,
                              public testing::WithParamInterface<std::string> {
  protected:
    void SetUp() override {
        useScreen(kWidth, kHeight);
        // The clock shows one time in both drawings of a frame anyway; pinned, runs repeat.
        int64_t pinned = 0;
        std::string why;
        ASSERT_TRUE(eng::TimeOfDay::parseLocal("2026-07-05T10:08:40", pinned, why)) << why;
        eng::TimeOfDay::setFixed(pinned);
        renderer_.setPartialRedrawEnabled(true);
        root_ = testsupport::fixturePath(GetParam());
    }
    void TearDown() override {
        eng::TimeOfDay::useDeviceClock();
        CQMTouchMgr::release();
        testsupport::SceneFixture::TearDown();
    }

    // The theme built as the host builds it, made the running scene; false when it cannot be.
    bool show(int sceneType, int lockType) {
        COrinSence* layer = COrinSence::buildThemeLayer(root_ + "/lwp.xml", root_, sceneType, lockType);
        if (!layer) return false;
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(layer);
        director_->replaceScene(scene);
        return true;
    }

    std::vector<uint8_t> windowPixels() const {
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(view_->readPixels(rgba));
        return rgba;
    }
    // The running scene drawn whole into the window as it is, without a step.
    std::vector<uint8_t> drawnWhole() {
        view_->bindDefaultFramebuffer();
        director_->setProjection2D();
        renderer_.beginWindowFrame();
        if (eng::Scene* scene = director_->getRunningScene()) scene->visit();
        renderer_.flush();
        return windowPixels();
    }

    // What happens before frame k: host touches in view pixels, scene switches, a lost surface.
    void before(int frame) {
        const auto drag = [frame](int start, float x0, float y0, float x1, float y1) {
            constexpr int kDragFrames = 16;
            if (frame < start || frame > start + kDragFrames) return;
            const float t = float(frame - start) / kDragFrames;
            const float x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t;
            if (frame == start) {
                RendererHost::touchesBegin(0, x, y);
            } else if (frame == start + kDragFrames) {
                RendererHost::touchesEnd(0, x, y);
            } else {
                RendererHost::touchesMove({0}, {x}, {y});
            }
        };
        drag(20, 40, 400, 230, 300);
        if (frame == 60) lockScreen_ = show(COrinSence::kSceneTypeLockScreen, CLockType::kPattern);
        // Across the pattern's dots, then a slide along the bottom.
        drag(80, 60, 250, 210, 330);
        drag(110, 20, 440, 250, 440);
        if (frame == 135 && lockScreen_) show(COrinSence::kSceneTypeLockScreen, CLockType::kPin);
        if (frame == 145 && lockScreen_) {
            RendererHost::touchesBegin(0, 135, 300);
        }
        if (frame == 147 && lockScreen_) RendererHost::touchesEnd(0, 135, 300);
        if (frame == 165) {
            ASSERT_TRUE(view_->recreateContext());
            RendererHost::init(nullptr, kWidth, kHeight);
        }
        drag(190, 250, 100, 30, 380);
        if (frame == 215) show(COrinSence::kSceneTypeLockScreen, CLockType::kClockOnly);
    }

    eng::Director* director_ = eng::Director::getInstance();
    eng::Renderer& renderer_ = eng::Renderer::getInstance();
    std::string root_;
    bool lockScreen_ = false;
};

TEST_P(PartialRedrawEquality, EveryFrameIsTheFrameDrawnWhole) {
    ASSERT_TRUE(show(COrinSence::kSceneTypeWallpaper, 0)) << root_;
    director_->startAnimation();
    int differing = 0, firstDiffering = -1, partial = 0;
    int64_t damaged = 0, filled = 0, targetPixels = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        before(frame);
        if (HasFatalFailure()) return;
        director_->stepFrame(frame == 0 ? 0 : kStep);
        const eng::DeferredFrame::Stats stats = renderer_.lastFrameStats();
        partial += !stats.whole;
        damaged += stats.damagedPixels;
        filled += stats.filledPixels;
        targetPixels += stats.targetPixels;
        const std::vector<uint8_t> drawn = windowPixels();
        if (drawn != drawnWhole()) {
            if (firstDiffering < 0) firstDiffering = frame;
            ++differing;
        }
    }
    EXPECT_EQ(differing, 0) << "the first at frame " << firstDiffering;
    std::printf("%s: %d of %d frames partial, %.1f%% of the pixels damaged, %.1f%% filled\n",
                GetParam().c_str(), partial, kFrames,
                targetPixels ? 100.0 * double(damaged) / double(targetPixels) : 0.0,
                targetPixels ? 100.0 * double(filled) / double(targetPixels) : 0.0);
}

TEST_P(PartialRedrawEquality, EveryExportedFrameIsTheFrameDrawnWhole) {
    ASSERT_TRUE(show(COrinSence::kSceneTypeWallpaper, 0)) << root_;
    director_->startAnimation();
    eng::RefPtr<eng::RenderTexture> whole =
        eng::RenderTexture::create(kWidth, kHeight, eng::Texture2D::PixelFormat::RGBA8888);
    ASSERT_NE(whole, nullptr);
    int differing = 0, firstDiffering = -1, partial = 0;
    for (int frame = 0; frame < kExportFrames; ++frame) {
        before(frame);
        if (HasFatalFailure()) return;
        HelloWorld::renderToTexture();
        partial += !renderer_.lastFrameStats().whole;
        std::vector<uint8_t> exported, reference;
        ASSERT_TRUE(HelloWorld::sharedRenderTexture()->readPixels(exported));
        // The same frame drawn whole into a texture of its own, as the export draws it.
        whole->beginWithClear(0, 0, 0, 1);
        if (eng::Scene* scene = director_->getRunningScene()) scene->visit();
        whole->end();
        ASSERT_TRUE(whole->readPixels(reference));
        if (exported != reference) {
            if (firstDiffering < 0) firstDiffering = frame;
            ++differing;
        }
    }
    EXPECT_EQ(differing, 0) << "the first at frame " << firstDiffering;
    std::printf("%s: %d of %d exported frames partial\n", GetParam().c_str(), partial, kExportFrames);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PartialRedrawEquality, testing::ValuesIn(fixtureThemes()), testName);

}  // namespace
