#pragma once
// A director with a headless view for label tests, and a clean label registry and search path
// set: labels need GL for their text images, their sizes follow the visible area.
#include "core/text/CQuelmTextMgr.h"
#include "engine/Director.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/RequiredFonts.h"

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cstdint>
#include <vector>

namespace texttest {

// A texture's RGBA as GL holds it (rows from the bottom), read through a framebuffer of its own:
// a label's text image keeps no copy of its pixels.
inline bool texturePixels(eng::Texture2D* texture, std::vector<uint8_t>& rgba) {
    if (!texture || !texture->getName()) return false;
    eng::Renderer::getInstance().flush();
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getName(), 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        rgba.resize(static_cast<std::size_t>(texture->getPixelsWide()) * texture->getPixelsHigh() * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, texture->getPixelsWide(), texture->getPixelsHigh(), GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.data());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &framebuffer);
    return complete && glGetError() == GL_NO_ERROR;
}

class LabelFixture : public testing::Test {
  protected:
    void SetUp() override { useScreen(480, 200); }
    void TearDown() override {
        CQuelmTextMgr::getInstance()->removeQuelmTextByTag(CQuelmTextMgr::kMyTextTag);
        director->reset();
        director->setOpenGLView(nullptr);
        eng::FileUtils::getInstance().setSearchPaths({});
    }
    void useScreen(int width, int height) {
        ASSERT_TRUE(testsupport::requiredFontsPresent());
        director->reset();
        view = testsupport::ensureHeadlessGL(width, height);
        ASSERT_NE(view, nullptr) << "headless EGL is not available";
        director->setOpenGLView(view);
        CQuelmTextMgr::getInstance()->removeQuelmTextByTag(CQuelmTextMgr::kMyTextTag);
    }
    // A running scene to put labels on (timers of nodes off stage do not run).
    eng::Scene* runScene() {
        eng::Scene* scene = eng::Scene::create();
        director->runWithScene(scene);
        director->stepFrame(0);
        return scene;
    }
    void step(float dt) { director->stepFrame(dt); }

    eng::AutoreleasePool pool;
    eng::Director* director = eng::Director::getInstance();
    eng::GLView* view = nullptr;
};

}  // namespace texttest
