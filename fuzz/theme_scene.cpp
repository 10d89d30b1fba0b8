// libFuzzer target: bytes as a whole theme directory, built into a scene and stepped a few
// frames headless (a load-and-tick target: every parser, builder and loader a theme reaches).
//
// Input layout: fuzz/ThemeDirectoryFuzz.h ("locktype" builds that lock-screen scene instead of
// the wallpaper); the root is removed afterwards. Seeds: the fixture themes, packed by
// scripts/fuzz; dictionary: fuzz/dict/theme_scene.dict.
#include "fuzz/FuzzSupport.h"
#include "fuzz/ThemeDirectoryFuzz.h"

#include "core/host/HostCaches.h"
#include "core/scene/COrinSence.h"
#include "core/scene/QMMultiSprite.h"
#include "core/services/CInfoManager.h"
#include "engine/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace {

constexpr int kFrames = 3;
constexpr int kScreenWidth = 270;
constexpr int kScreenHeight = 480;

eng::GLView* view() {
    static eng::GLView* created = [] {
        eng::FileUtils::getInstance().setAssetRoot(THEMECORE_ASSET_DIR);
        eng::GLView* made = eng::GLView::createHeadless(kScreenWidth, kScreenHeight);
        if (made) made->retain();
        return made;
    }();
    return created;
}

void startOver() {
    eng::Director::getInstance()->reset();
    COrinSence::setInstanceLayer(nullptr);
    QMMultiSprite::collection()->removeAllObjects();
    eng::FileUtils::getInstance().setSearchPaths({});
    CInfoManager::release();
    HostCaches::purgeTextures();
    HostCaches::purgeSpriteFrames();
    HostCaches::purgeAnimations();
    eng::AutoreleasePool::current().drain();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzzsupport::quietLog();
    eng::GLView* glView = view();
    if (!glView) __builtin_trap();  // no headless EGL: nothing would be tested
    glView->makeCurrent();
    glView->setFrameSize(float(kScreenWidth), float(kScreenHeight));
    eng::Director* director = eng::Director::getInstance();
    director->setOpenGLView(glView);

    const std::filesystem::path root = fuzzsupport::makeThemeRoot();
    if (root.empty()) return 0;
    const int lockType =
        fuzzsupport::unpackTheme(std::string_view(reinterpret_cast<const char*>(data), size), root);

    {
        const std::string rootText = root.string();
        const int sceneType =
            lockType < 0 ? COrinSence::kSceneTypeWallpaper : COrinSence::kSceneTypeLockScreen;
        eng::Scene* scene = eng::Scene::create();
        if (COrinSence* layer = COrinSence::buildThemeLayer(rootText + "/lwp.xml", rootText, sceneType,
                                                            lockType < 0 ? 0 : lockType))
            scene->addChild(layer);
        director->runWithScene(scene);
        for (int i = 0; i < kFrames; ++i) director->stepFrame(1 / 30.0f);
    }
    startOver();
    std::error_code error;
    std::filesystem::remove_all(root, error);
    return 0;
}
