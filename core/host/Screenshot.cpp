/*
 * Turns the running scene into a picture file on request. save() checks the extension and then the
 * directory before anything is drawn, so a path that fails either costs no rendering. Only after
 * that is the scene drawn into an off-screen texture and written out.
 */
#include "core/host/Screenshot.h"

#include "engine/Director.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"

#include <unistd.h>

namespace Screenshot {

namespace {
constexpr const char* kTag = "TaskManager";

// The running scene drawn, without clearing, into a render texture of the visible size.
eng::RenderTexture* renderRunningScene() {
    eng::Director* director = eng::Director::getInstance();
    const eng::Size visible = director->getVisibleSize();
    const int width = static_cast<int>(visible.width), height = static_cast<int>(visible.height);
    // The casts drop fractions, so a side of 0.5 becomes 0 and counts as nothing to render.
    if (width <= 0 || height <= 0 || !director->getOpenGLView()) return nullptr;
    eng::RenderTexture* texture =
        eng::RenderTexture::create(width, height, eng::Texture2D::PixelFormat::RGBA8888);
    if (!texture) return nullptr;
    // A one-off picture: no copy is kept for surface loss.
    texture->setKeepContent(false);
    texture->begin();
    // Drawing lands in the texture only between begin() and end(), so no return may come between
    // them; without a running scene the pair still runs.
    if (eng::Scene* scene = director->getRunningScene()) scene->visit();
    texture->end();
    return texture;
}
}  // namespace

Format formatForPath(const std::string& path) {
    switch (eng::Image::formatForFilename(path)) {
        case eng::Image::Format::PNG:
            return Format::Png;
        case eng::Image::Format::JPEG:
            return Format::Jpeg;
        default:
            return Format::None;
    }
}

bool save(const std::string& path) {
    if (formatForPath(path) == Format::None) {
        ENG_LOG_ERROR(kTag, "screenshot %s: unknown picture format (use .png, .jpg or .jpeg)", path.c_str());
        return false;
    }
    const std::string directory = eng::FileUtils::directoryOf(path);
    // An empty directory part means the working directory. Creating a file takes both write and
    // search permission on its directory, hence the two flags.
    if (::access(directory.empty() ? "." : directory.c_str(), W_OK | X_OK) != 0) {
        ENG_LOG_ERROR(kTag, "screenshot %s: directory not writable", path.c_str());
        return false;
    }
    eng::RefPtr<eng::RenderTexture> texture(renderRunningScene());
    if (!texture) {
        ENG_LOG_ERROR(kTag, "screenshot %s: nothing could be rendered", path.c_str());
        return false;
    }
    if (!texture->saveToFile(path)) {
        ENG_LOG_ERROR(kTag, "screenshot %s: could not be written", path.c_str());
        return false;
    }
    return true;
}

}  // namespace Screenshot
