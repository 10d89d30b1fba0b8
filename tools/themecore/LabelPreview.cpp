// themecore render --label STYLE --text TEXT: one animated label of a style shown on its own,
// centred on a dark frame, so a style can be looked at without a theme around it. STYLE is a
// style name as themes write it (any letter case, a prefix or a description path); "plain"
// gives the plain text.
#include "core/text/CEffectAdapter.h"
#include "core/text/CLabelBase.h"
#include "core/text/CLabelFactory.h"
#include "engine/base/Color.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "tools/themecore/CommandLine.h"

#include <string>

namespace themecore {

namespace {

constexpr eng::Color4B kBackdrop{16, 16, 20, 255};
// A size for the 720 × 1280 design, scaled to the frame like a theme's.
constexpr float kFontSize = 48;
constexpr const char* kFontName = "Arial";
constexpr const char* kPlainName = "plain";

std::string styleNames() {
    std::string names;
    for (std::size_t i = 0; i < CEffectAdapter::kEffectCount; ++i)
        names += std::string(CEffectAdapter::effectName(i)) + ", ";
    return names + kPlainName;
}

// The style a name selects; false for a name that selects none (the label would silently be
// plain text, which is not what the user asked for).
bool styleOf(const std::string& name, int& type) {
    type = CEffectAdapter::analysisLabelType(name);
    if (type != kLabelPlainText) return true;
    return !name.empty() && std::string(kPlainName).compare(0, name.size(), name) == 0;
}

eng::Scene* buildLabelScene(const Job& job) {
    const std::string& style = job.values.at("--label");
    const auto text = job.values.find("--text");
    if (text == job.values.end()) {
        fail(kExitFailed, "render --label " + style, "needs --text TEXT");
        return nullptr;
    }
    if (!job.input.empty()) {
        fail(kExitFailed, "render --label " + style, "shows the label alone; give no THEME");
        return nullptr;
    }
    int type = kLabelPlainText;
    styleOf(style, type);
    CLabelBase* label = CLabelFactory::shareLabelFactory()->createLabel(
        type, text->second.c_str(), false, eng::TextHAlignment::Left, kFontName, kFontSize);
    if (!label) {
        fail(kExitFailed, "render --label " + style, "the label could not be made (see the log above)");
        return nullptr;
    }
    const auto width = static_cast<float>(job.width), height = static_cast<float>(job.height);
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(eng::LayerColor::create(kBackdrop, width, height));
    label->setPosition(eng::Vec2{width / 2, height / 2});
    scene->addChild(label);
    label->startAnimation();
    return scene;
}

const bool kRegistered = [] {
    registerOption({"render", "--label", "STYLE",
                    "show one animated label of a style (" + styleNames() + ") with --text, centred",
                    [](Job& job, const std::string& value, std::string& why) {
                        int type = 0;
                        if (!styleOf(value, type)) {
                            why = "no such label style (" + styleNames() + ")";
                            return false;
                        }
                        job.buildScene = buildLabelScene;
                        return true;
                    }});
    registerOption({"render", "--text", "TEXT", "the text of --label (UTF-8)",
                    [](Job& job, const std::string&, std::string&) {
                        // Replaced by --label's scene when that comes later on the line.
                        if (!job.buildScene)
                            job.buildScene = [](const Job&) -> eng::Scene* {
                                fail(kExitUsage, "render --text", "goes with --label STYLE");
                                return nullptr;
                            };
                        return true;
                    }});
    return true;
}();

}  // namespace

}  // namespace themecore
