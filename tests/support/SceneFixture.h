#pragma once
// A director with a headless view of a phone screen for scene-builder tests: the visible size is
// the view's frame, the design size holder starts over and the registries are emptied.
#include "core/scene/COrinSence.h"
#include "core/scene/QMMultiSprite.h"
#include "core/services/CInfoManager.h"
#include "engine/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/Fixtures.h"
#include "tests/support/GLTestContext.h"

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

class SceneFixture : public testing::Test {
  protected:
    void SetUp() override { useScreen(1080, 1920); }
    void TearDown() override {
        eng::Director::getInstance()->reset();
        COrinSence::setInstanceLayer(nullptr);
        QMMultiSprite::collection()->removeAllObjects();
        eng::FileUtils::getInstance().setSearchPaths({});
        CInfoManager::release();
    }

    void useScreen(int width, int height) {
        eng::Director* director = eng::Director::getInstance();
        director->reset();
        view_ = ensureHeadlessGL(width, height);
        ASSERT_NE(view_, nullptr);
        view_->setFrameSize(static_cast<float>(width), static_cast<float>(height));
        director->setOpenGLView(view_);
        CInfoManager::release();
    }

    // The builder after GeneralSence of a fixture theme (under tests/fixtures/scene/).
    static eng::RefPtr<COrinSence> general(const std::string& theme, bool* loaded = nullptr) {
        eng::RefPtr<COrinSence> layer = COrinSence::create();
        const std::string root = fixturePath("scene/" + theme);
        const bool ok = layer->GeneralSence(root + "/lwp.xml", root);
        if (loaded) *loaded = ok;
        return layer;
    }

    // A theme's scene built as the host builds it and made the director's running scene (not
    // stepped yet); nullptr when the theme cannot be built.
    static COrinSence* runTheme(const std::string& root, int sceneType = COrinSence::kSceneTypeWallpaper,
                                int lockType = 0) {
        COrinSence* layer = COrinSence::buildThemeLayer(root + "/lwp.xml", root, sceneType, lockType);
        if (!layer) return nullptr;
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(layer);
        eng::Director::getInstance()->runWithScene(scene);
        return layer;
    }

    // A sprite directory of the fixtures, ending in "/", made the search directory.
    static std::string spriteDirectory(const std::string& name) {
        const std::string dir = fixturePath("scene/sprites/" + name) + "/";
        COrinSence::useSearchDirectory(dir);
        return dir;
    }

    eng::GLView* view_ = nullptr;
};

}  // namespace testsupport
