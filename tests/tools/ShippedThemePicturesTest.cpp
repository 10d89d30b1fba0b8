// The pictures of the shipped themes: each committed file is what its drawing in tools/assets
// makes now, and none is drawn scaled up by more than 1.5 times on a 1080 × 1920 screen (a
// picture shown larger than it was drawn shows its pixels). The themes' looks are not checked
// here: a frozen copy of the default theme carries render references.
#include "core/touch/CQMTouchMgr.h"
#include "engine/input/TouchScript.h"
#include "engine/platform/Image.h"
#include "engine/render/ForwardingRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "tests/support/SceneFixture.h"
#include "tools/assets/ThemePictures.h"

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kThemes = std::filesystem::path(THEMECORE_SOURCE_DIR) / "themes";

// The shipped themes by name, each with a root file.
std::vector<std::string> shippedThemes() {
    std::vector<std::string> themes;
    for (const auto& entry : std::filesystem::directory_iterator(kThemes)) {
        if (std::filesystem::is_regular_file(entry.path() / "lwp.xml"))
            themes.push_back(entry.path().filename());
    }
    std::sort(themes.begin(), themes.end());
    return themes;
}

std::string testName(const testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

// The picture as the engine holds it (premultiplied), so both sides go through one conversion.
bool premultiplied(const std::vector<uint8_t>& straight, int width, int height, eng::Image& image) {
    return image.initWithRawData(straight.data(), straight.size(), width, height, false);
}

class ShippedThemePictures : public testing::TestWithParam<std::string> {};

TEST_P(ShippedThemePictures, AreWhatTheirDrawingsMake) {
    const std::string prefix = GetParam() + "/";
    std::set<std::string> drawn;
    for (const assets::ThemePicture& picture : assets::themePictures()) {
        if (picture.path.rfind(prefix, 0) != 0) continue;
        SCOPED_TRACE(picture.path);
        drawn.insert(picture.path);
        assets::Canvas canvas(picture.width, picture.height);
        ASSERT_TRUE(assets::drawThemePicture(picture, canvas));
        eng::Image expected, committed;
        ASSERT_TRUE(premultiplied(canvas.rgba(), picture.width, picture.height, expected));
        ASSERT_TRUE(committed.initWithImageFile((kThemes / picture.path).string()))
            << "not committed: run themecore_draw_themes themes";
        ASSERT_EQ(committed.getWidth(), picture.width);
        ASSERT_EQ(committed.getHeight(), picture.height);
        std::size_t differing = 0;
        int worst = 0;
        for (std::size_t i = 0; i < expected.getDataLen(); ++i) {
            const int d = std::abs(expected.getData()[i] - committed.getData()[i]);
            if (d > 0) ++differing;
            worst = std::max(worst, d);
        }
        EXPECT_EQ(differing, 0u) << "bytes differ, by up to " << worst
                                 << ": the drawing changed; run themecore_draw_themes themes";
    }
    // Every picture the theme holds is drawn by us.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kThemes / GetParam())) {
        if (entry.path().extension() != ".png" && entry.path().extension() != ".jpg") continue;
        const std::string path = std::filesystem::relative(entry.path(), kThemes).generic_string();
        EXPECT_TRUE(drawn.count(path)) << path << " has no drawing in tools/assets";
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, ShippedThemePictures, testing::ValuesIn(shippedThemes()), testName);

TEST(ShippedThemePictureList, NamesOnlyShippedThemes) {
    const std::vector<std::string> themes = shippedThemes();
    for (const assets::ThemePicture& picture : assets::themePictures()) {
        const std::string theme = picture.path.substr(0, picture.path.find('/'));
        EXPECT_TRUE(std::binary_search(themes.begin(), themes.end(), theme)) << picture.path;
    }
}

// Sees every textured draw of a frame and keeps, for each picture of the theme, the largest
// number of screen pixels one of its pixels covered.
class ScaleObserver final : public eng::ForwardingRenderBackend {
  public:
    explicit ScaleObserver(std::string root)
        : ForwardingRenderBackend(eng::Renderer::getInstance().backend()), root_(std::move(root)) {}

    void drawQuads(const eng::QuadDraw& draw) override {
        ForwardingRenderBackend::drawQuads(draw);
        if (!ofTheTheme(draw.texture)) return;
        for (std::size_t i = 0; i < draw.count; ++i) {
            const eng::V3F_C4B_T2F_Quad& q = draw.quads[i];
            const Pixel bl = onScreen(draw.mvp, q.bl), br = onScreen(draw.mvp, q.br),
                        tl = onScreen(draw.mvp, q.tl);
            note(draw.texture, std::hypot(br.x - bl.x, br.y - bl.y),
                 std::fabs(q.br.u - q.bl.u) * draw.texture->getPixelsWide());
            note(draw.texture, std::hypot(tl.x - bl.x, tl.y - bl.y),
                 std::fabs(q.tl.v - q.bl.v) * draw.texture->getPixelsHigh());
        }
    }
    // Meshes (the ripple surface showing the background): the extent drawn against the extent of
    // the picture it samples.
    void drawMesh(const eng::MeshDraw& draw) override {
        ForwardingRenderBackend::drawMesh(draw);
        if (!ofTheTheme(draw.texture) || !draw.texCoords || draw.indices) return;
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f, u0 = 1e9f, u1 = -1e9f, v0 = 1e9f, v1 = -1e9f;
        for (std::size_t i = draw.first; i < draw.first + draw.runs * draw.count; ++i) {
            eng::V3F_C4B_T2F vertex{};
            vertex.x = draw.positions[i * 2];
            vertex.y = draw.positions[i * 2 + 1];
            const Pixel p = onScreen(draw.mvp, vertex);
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
            const float u = draw.texCoords[i * 2], v = draw.texCoords[i * 2 + 1];
            u0 = std::min(u0, u), u1 = std::max(u1, u), v0 = std::min(v0, v), v1 = std::max(v1, v);
        }
        note(draw.texture, x1 - x0, (u1 - u0) * draw.texture->getPixelsWide());
        note(draw.texture, y1 - y0, (v1 - v0) * draw.texture->getPixelsHigh());
    }

    const std::map<std::string, float>& largestScales() const { return scales_; }

  private:
    struct Pixel {
        float x, y;
    };
    static Pixel onScreen(const eng::Mat4& projection, const eng::V3F_C4B_T2F& vertex) {
        float x = vertex.x, y = vertex.y, z = vertex.z;
        projection.transformPoint(x, y, z);
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        return {(x + 1) * 0.5f * static_cast<float>(viewport[2]),
                (y + 1) * 0.5f * static_cast<float>(viewport[3])};
    }
    bool ofTheTheme(const eng::Texture2D* texture) const {
        return texture && texture->getSourceFile().rfind(root_, 0) == 0;
    }
    void note(const eng::Texture2D* texture, float screenPixels, float picturePixels) {
        // Slivers (a quad clipped to a pixel or two of its picture) say nothing about the scale.
        constexpr float kSmallest = 4;
        if (picturePixels < kSmallest) return;
        float& largest = scales_[texture->getSourceFile().substr(root_.size())];
        largest = std::max(largest, screenPixels / picturePixels);
    }

    std::string root_;
    std::map<std::string, float> scales_;
};

class ShippedThemeScale : public testsupport::SceneFixture, public testing::WithParamInterface<std::string> {
  protected:
    void TearDown() override {
        eng::Renderer::getInstance().setBackend(nullptr);
        CQMTouchMgr::release();
        testsupport::SceneFixture::TearDown();
    }
};

TEST_P(ShippedThemeScale, NoPictureIsDrawnScaledUpMoreThanOneAndAHalfTimes) {
    if (eng::FileUtils::getInstance().fullPathForFilename("lwp/ripple_texture.png").empty())
        GTEST_SKIP() << "the packaged pictures were not drawn";
    constexpr float kLargestScale = 1.5f;
    // Six seconds of scene time in quarter seconds: particles grow, sprites move, parts show.
    constexpr int kFrames = 24;
    constexpr float kStep = 0.25f;
    const std::filesystem::path theme = kThemes / GetParam();
    const std::string root = eng::FileUtils::normalizePath(theme.string());
    ScaleObserver observer(root + "/");
    eng::Renderer::getInstance().setBackend(&observer);
    ASSERT_NE(runTheme(root), nullptr);
    eng::Director* director = eng::Director::getInstance();
    director->stepFrame(0);
    // The theme's own touches, where it has a script of them: touch effects draw then.
    eng::RefPtr<eng::TouchScript> touches;
    if (std::filesystem::exists(theme / "touch.txt")) {
        touches = eng::TouchScript::createWithFile((theme / "touch.txt").string());
        ASSERT_NE(touches, nullptr);
        touches->start(director->getScheduler());
    }
    for (int frame = 1; frame < kFrames; ++frame) director->stepFrame(kStep);
    if (touches) touches->stop();
    eng::Renderer::getInstance().setBackend(nullptr);
    EXPECT_FALSE(observer.largestScales().empty()) << "no picture of the theme was drawn";
    for (const auto& [picture, scale] : observer.largestScales())
        EXPECT_LE(scale, kLargestScale) << picture << " is drawn " << scale << " times its size";
}

INSTANTIATE_TEST_SUITE_P(Themes, ShippedThemeScale, testing::ValuesIn(shippedThemes()), testName);

}  // namespace
