// libFuzzer target: bytes as a modifier file. Parses the tree, builds its engine actions for a
// sprite and runs them a few frames on a stage without GL (grid effects cover the sprite's own
// content then). Built as fuzz_modifier_actions by the fuzz build; seeds: the files of
// tests/fixtures/modifiers, dictionary: fuzz/dict/modifier_xml.dict.
#include "core/scene/CModifierActionBuilder.h"
#include "core/theme/CModifierXml.h"

#include "engine/Director.h"
#include "engine/actions/Action.h"
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/base/SceneBudget.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {
constexpr int kFrames = 4;
constexpr float kFrame = 0.25f;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        eng::setLogSink([](eng::LogLevel, std::string_view, std::string_view) {});
        return true;
    }();
    (void)quiet;
    eng::Director* director = eng::Director::getInstance();
    {
        // As in a theme build: the actions are built within a scene's budget.
        eng::SceneBudget::Scope budget;
        eng::RefPtr<CModifierXml> tree = CModifierXml::create(false);
        const std::string_view text(reinterpret_cast<const char*>(data), size);
        if (tree->loadDataFromBuffer(text, "", "fuzz.xml")) {
            eng::RefPtr<eng::Scene> scene = eng::Scene::create();
            eng::RefPtr<eng::Sprite> sprite = eng::Sprite::create();
            sprite->setContentSize(eng::Size(64, 32));
            scene->addChild(sprite.get());
            director->runWithScene(scene.get());
            director->stepFrame(0);
            eng::RefPtr<eng::Array> actions =
                CModifierActionBuilder::GeneralOutActions(tree.get(), sprite.get(), 720, 1280);
            for (const auto& action : *actions) sprite->runAction(static_cast<eng::Action*>(action.get()));
            for (int i = 0; i < kFrames; ++i) director->stepFrame(kFrame);
        }
    }
    director->reset();
    director->stepFrame(0);  // drains the release pool
    return 0;
}
