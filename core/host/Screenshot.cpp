#include "core/host/Screenshot.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"

#include <unistd.h>

namespace Screenshot {

namespace {
constexpr const char* kTag = "TaskManager";

bool renderRunningScene(eng::Image&) {
    return false;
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
    if (::access(directory.empty() ? "." : directory.c_str(), W_OK | X_OK) != 0) {
        ENG_LOG_ERROR(kTag, "screenshot %s: directory not writable", path.c_str());
        return false;
    }
    eng::RefPtr<eng::Image> image(eng::Image::create());
    if (!renderRunningScene(*image)) {
        ENG_LOG_ERROR(kTag, "screenshot %s: nothing could be rendered", path.c_str());
        return false;
    }
    if (!image->saveToFile(path)) {
        ENG_LOG_ERROR(kTag, "screenshot %s: could not be written", path.c_str());
        return false;
    }
    return true;
}

}  // namespace Screenshot
