// themecore render --particle FILE.plist: one particle definition file shown on its own,
// centred on a dark frame, so an effect can be checked without a theme around it.
#include "engine/base/Color.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/platform/FileUtils.h"
#include "tools/themecore/CommandLine.h"

namespace themecore {

namespace {

constexpr eng::Color4B kBackdrop{16, 16, 20, 255};

eng::Scene* buildParticleScene(const Job& job) {
    const std::string& file = job.values.at("--particle");
    if (!job.input.empty()) {
        fail(kExitFailed, "render --particle " + file, "shows the particle file alone; give no THEME");
        return nullptr;
    }
    const std::string path = absolutePath(file);
    if (!eng::FileUtils::getInstance().isFileExist(path)) {
        fail(kExitFailed, "render --particle " + file, "no such file");
        return nullptr;
    }
    eng::ParticleSystemQuad* system = eng::ParticleSystemQuad::create(path);
    if (!system) {
        fail(kExitFailed, "render --particle " + file,
             "not a readable particle definition file (see the log above)");
        return nullptr;
    }
    const auto width = static_cast<float>(job.width), height = static_cast<float>(job.height);
    // The same picture on every run of the same file.
    system->setRandomSeed(1);
    system->setPosition(eng::Vec2{width / 2, height / 2});
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(eng::LayerColor::create(kBackdrop, width, height));
    scene->addChild(system);
    return scene;
}

const bool kRegistered = [] {
    registerOption({"render", "--particle", "FILE.plist",
                    "show one particle definition file centred on a dark frame",
                    [](Job& job, const std::string& value, std::string& why) {
                        if (value.empty()) {
                            why = "empty file name";
                            return false;
                        }
                        job.buildScene = buildParticleScene;
                        return true;
                    }});
    return true;
}();

}  // namespace

}  // namespace themecore
