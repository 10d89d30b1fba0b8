/*
 * Assembles the host's scenes from theme files and draws director frames into one off-screen
 * texture. Both theme scene builders turn a root path into its description file, have SceneBridge
 * build the layer and add it to a fresh scene; only the lock-screen one stores its result. That
 * stored reference and the render target are function-local statics shared by the functions here,
 * with no lock around them, so callers must stay on one thread.
 */
#include "core/host/HelloWorld.h"

#include "core/host/AppDelegate.h"
#include "core/host/SceneBridge.h"
#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"

namespace {

constexpr const char* kTag = "HelloWorld";

// Holds the reference that keeps the lock-screen scene alive between calls, even while no stack
// shows it; null means the next sceneUnlock has to build.
eng::RefPtr<eng::Scene>& keptUnlock() {
    static eng::RefPtr<eng::Scene> s_pUnlockScene;
    return s_pUnlockScene;
}

// The wallpaper service's render target: made on first use and kept for the process.
eng::RefPtr<eng::RenderTexture>& sharedTarget() {
    static eng::RefPtr<eng::RenderTexture> g_RT;
    return g_RT;
}

}  // namespace

std::string HelloWorld::rootFileOf(const std::string& root) {
    // Built at full length: a root of any length reads its own file, never a truncated one.
    return root + "/lwp.xml";
}

eng::Scene* HelloWorld::sceneVoid() {
    return eng::Scene::create();
}

eng::Scene* HelloWorld::scene() {
    eng::Scene* scene = eng::Scene::create();
    const std::string root = AppDelegate::getAppExecPath();
    const std::string rootFile = rootFileOf(root);
    ENG_LOG_DEBUG(kTag, "scene root file %s", rootFile.c_str());
    // A null layer skips the block, so the caller still gets a valid, empty scene, and
    // setInstanceLayer is not called.
    if (eng::Node* layer = SceneBridge::buildThemeLayer(rootFile, root, SceneBridge::kSceneWallpaper, 0)) {
        SceneBridge::setInstanceLayer(layer);
        scene->addChild(layer);
    }
    return scene;
}

eng::Scene* HelloWorld::sceneUnlock(bool getNew, int lockType) {
    if (getNew) {
        ENG_LOG_DEBUG(kTag, "sceneUnlock: a new scene is asked for");
        keptUnlock() = nullptr;
    } else if (keptUnlock()) {
        ENG_LOG_DEBUG(kTag, "sceneUnlock: the kept scene");
        return keptUnlock().get();
    }
    eng::Scene* scene = eng::Scene::create();
    const std::string root = AppDelegate::getAppUnlockExecPath();
    const std::string rootFile = rootFileOf(root);
    ENG_LOG_DEBUG(kTag, "sceneUnlock root file %s", rootFile.c_str());
    if (eng::Node* layer =
            SceneBridge::buildThemeLayer(rootFile, root, SceneBridge::kSceneLockScreen, lockType)) {
        ENG_LOG_DEBUG(kTag, "sceneUnlock: theme loaded, lock type %d", lockType);
        scene->addChild(layer);
    }
    scene->setAnchorPoint(eng::Vec2{0, 0});
    scene->setScale(1);
    scene->setPosition(eng::Vec2{0, 0});
    // From here the static reference owns the scene, so a later call with getNew false returns
    // this same object and ignores its lockType and the current root path.
    keptUnlock() = scene;
    ENG_LOG_DEBUG(kTag, "sceneUnlock: scene kept");
    return scene;
}

eng::Scene* HelloWorld::keptUnlockScene() {
    return keptUnlock().get();
}

void HelloWorld::sceneLeavesStack(eng::Scene* scene) {
    // Another scene leaving the stack, such as a wallpaper, must not clear the kept lock screen.
    if (!scene || keptUnlock().get() != scene) return;
    ENG_LOG_DEBUG(kTag, "sceneUnlock: the kept scene leaves the stack and is let go");
    keptUnlock() = nullptr;
}

void HelloWorld::resetKeptScenes() {
    keptUnlock() = nullptr;
}

unsigned int HelloWorld::renderToTexture() {
    eng::RefPtr<eng::RenderTexture>& target = sharedTarget();
    if (!target) {
        eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
        if (!view) {
            ENG_LOG_ERROR(kTag, "renderToTexture: no GL view yet");
            return 0;
        }
        const eng::Size frame = view->getFrameSize();
        target = eng::RenderTexture::create(static_cast<int>(frame.width), static_cast<int>(frame.height),
                                            eng::Texture2D::PixelFormat::RGBA8888);
        if (!target) return 0;
        // Moves the target by minus half the frame: 1080 by 1920 gives (-540, -960).
        target->setPosition(eng::Vec2{-frame.width * 0.5f, -frame.height * 0.5f});
    }
    // The texture keeps its pixels from frame to frame: the frame draws only what changed.
    eng::Renderer& renderer = eng::Renderer::getInstance();
    // The result tells whether this call opened the frame; only then may endFrame follow, so a
    // frame opened by an outer caller stays open.
    const bool ownsFrame = renderer.beginFrame(true);
    target->beginWithClear(0, 0, 0, 1);
    eng::Director::getInstance()->mainLoop();
    target->end();
    if (ownsFrame) renderer.endFrame();
    return target->getSprite()->getTexture()->getName();
}

eng::RenderTexture* HelloWorld::sharedRenderTexture() {
    return sharedTarget().get();
}
