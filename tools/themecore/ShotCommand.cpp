// themecore shot THEME|PICTURE --out FILE.png|FILE.jpg [--size WxH]: the first frame of a
// theme, or a picture fitted to the frame as a single-picture background is.
#include "engine/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/GLView.h"
#include "engine/platform/Image.h"
#include "engine/render/Texture2D.h"
#include "tools/themecore/CommandLine.h"
#include "tools/themecore/Commands.h"
#include "tools/themecore/StrictCheck.h"
#include "tools/themecore/ThemeScene.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace themecore {

namespace {
// Covers the frame keeping the picture's aspect, centred: what overflows is cut on both sides.
eng::Scene* pictureScene(const Job& job, const std::string& path, std::string& why) {
    eng::Sprite* sprite = eng::Sprite::create(path);
    if (!sprite) {
        why = "cannot load the picture (not PNG or JPEG, corrupt, or over 8192 pixels a side)";
        return nullptr;
    }
    const eng::Size& picture = sprite->getContentSize();
    // The larger of the two ratios fills the frame on both axes. A 1000x500 picture in a 500x500
    // frame has ratios 0.5 and 1, so it is drawn at 1000x500 and loses 250 pixels on the left and
    // 250 on the right.
    float scale = std::max(job.width / picture.width, job.height / picture.height);
    sprite->setScale(scale);
    sprite->setPosition(eng::Vec2{job.width / 2.0f, job.height / 2.0f});
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(sprite);
    return scene;
}
}  // namespace

// The usage checks and the look for the input come before startHeadless, so a mistake on the
// command line ends without a view being made. After that the scene is run, the hooks are called,
// one frame is stepped, and the frame is written out before the director is reset.
int runShot(const std::vector<std::string>& args) {
    Job job;
    job.command = "shot";
    std::vector<std::string> positional;
    if (!parseArguments(job, args, positional)) return kExitUsage;
    if (positional.size() != 1) {
        return fail(kExitUsage, "shot",
                    positional.empty() ? "missing THEME or PICTURE" : "more than one THEME or PICTURE given");
    }
    if (job.out.empty()) return fail(kExitUsage, "shot", "missing --out FILE.png|FILE.jpg");
    eng::Image::Format format = eng::Image::formatForFilename(job.out);
    if (format != eng::Image::Format::PNG && format != eng::Image::Format::JPEG) {
        return fail(kExitUsage, "shot --out",
                    "the file name must end in .png, .jpg or .jpeg: '" + job.out + "'");
    }
    job.input = positional.front();
    std::error_code error;
    // The error_code overloads do not throw: a path that cannot be examined counts as neither
    // directory nor file and ends as "no such file".
    const bool theme = std::filesystem::is_directory(job.input, error);
    if (!theme && !std::filesystem::is_regular_file(job.input, error)) {
        return fail(kExitFailed, "shot " + job.input, "no such file");
    }

    eng::GLView* view = startHeadless(job);
    if (!view) return kExitFailed;
    eng::Director* director = eng::Director::getInstance();
    std::string why;
    // A job's own buildScene goes before both built-in scenes. Of the three, only pictureScene is
    // given why to fill, so an empty why below means that no reason is printed here.
    eng::Scene* scene = job.buildScene ? job.buildScene(job)
                        : theme        ? createThemeScene(job)
                                       : pictureScene(job, absolutePath(job.input), why);
    if (!scene) return why.empty() ? kExitFailed : fail(kExitFailed, "shot " + job.input, why);
    director->runWithScene(scene);
    for (const auto& hook : job.beforeFrame) {
        if (!hook(job, 0, 0)) return kExitFailed;
    }
    director->stepFrame(0);
    if (!writeFrame(view, job.out, job.pngLevel, why)) {
        director->reset();
        return fail(kExitFailed, "shot " + job.out, why);
    }
    director->reset();
    // Asked last, so that error lines logged while the frame was drawn count as well as those from
    // building the scene.
    return strictStatus(job, kExitDone);
}

}  // namespace themecore
