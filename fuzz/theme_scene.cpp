// libFuzzer target: bytes as a whole theme directory, built into a scene and stepped a few
// frames headless (a load-and-tick target: every parser, builder and loader a theme reaches).
//
// Input layout: entries, each a line "@@ relative/path" followed by the file's bytes up to the
// next line that starts with "@@ " (or the end). Paths are kept to plain relative names — this
// harness must not write outside its temporary root; the theme itself may still name "..",
// absolute paths and the like inside its files. A file "locktype" holding one digit builds the
// lock-screen scene of that lock type instead of the wallpaper. Each input gets a fresh root
// under $TMPDIR (or /tmp), removed afterwards. Seeds: the fixture themes, packed by
// scripts/fuzz; dictionary: fuzz/dict/theme_scene.dict.
#include "fuzz/FuzzSupport.h"

#include "core/host/HostCaches.h"
#include "core/scene/CInfoManager.h"
#include "core/scene/COrinSence.h"
#include "core/scene/QMMultiSprite.h"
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

constexpr std::size_t kMaxFiles = 64;
constexpr std::size_t kMaxPathLength = 120;
constexpr int kFrames = 3;
constexpr int kScreenWidth = 270;
constexpr int kScreenHeight = 480;

bool isPlainRelativePath(std::string_view path) {
    if (path.empty() || path.size() > kMaxPathLength || path.front() == '/' || path.back() == '/')
        return false;
    for (char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '_' || c == '-' || c == '/';
        if (!plain) return false;
    }
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

// Writes the entries under root; returns the lock type asked for, or -1 for the wallpaper.
int unpack(std::string_view input, const std::filesystem::path& root) {
    int lockType = -1;
    std::size_t files = 0;
    // Bytes before the first entry are ignored.
    std::size_t pos = input.rfind("@@ ", 0) == 0 ? 0 : input.find("\n@@ ");
    if (pos != 0 && pos != std::string_view::npos) ++pos;
    while (pos != std::string_view::npos && pos < input.size() && files < kMaxFiles) {
        const std::size_t nameEnd = input.find('\n', pos);
        if (nameEnd == std::string_view::npos) break;
        const std::string_view name = input.substr(pos + 3, nameEnd - pos - 3);
        const std::size_t next = input.find("\n@@ ", nameEnd);
        const std::size_t bodyEnd = next == std::string_view::npos ? input.size() : next;
        const std::string_view body =
            bodyEnd > nameEnd ? input.substr(nameEnd + 1, bodyEnd - nameEnd - 1) : std::string_view();
        pos = next == std::string_view::npos ? next : next + 1;
        if (!isPlainRelativePath(name)) continue;
        if (name == "locktype") {
            if (!body.empty() && body[0] >= '0' && body[0] <= '3') lockType = body[0] - '0';
            continue;
        }
        const std::filesystem::path file = root / std::string(name);
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(body.data(), static_cast<std::streamsize>(body.size()));
        ++files;
    }
    return lockType;
}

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

    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/themecore-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) return 0;
    const std::filesystem::path root(pattern);
    const int lockType = unpack(std::string_view(reinterpret_cast<const char*>(data), size), root);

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
