// What turning a modifier file into an engine action costs: reading, parsing and building a
// typical theme file, and files nested thousands of levels deep. No GL.
// Counters: "actions" (engine actions in the result, groups included).
#include "core/scene/CModifierActionBuilder.h"

#include "engine/actions/Action.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Sprite.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A loop of the kinds themes use most: a turn about a centre, a path, a curve, fades and a
// parallel move and scale.
constexpr const char* kThemeFile = R"(<modify>
  <modify type="LoopEntitymodify">
    <modify type="SequenceEntitymodify">
      <modify type="Rotationmodify" pDuration="2" pFromRotation="0" pToRotation="360" pRotationCenterX="40" pRotationCenterY="40"/>
      <modify type="Pathmodify" pDuration="4">
        <point x="0.1" y="0.1"/><point x="0.9" y="0.1"/><point x="0.9" y="0.9"/><point x="0.1" y="0.9"/>
        <point x="0.2" y="0.2"/><point x="0.8" y="0.2"/><point x="0.8" y="0.8"/><point x="0.2" y="0.8"/>
      </modify>
      <modify type="BezierBy" pDuration="1" p3Points="0.1,0.2;0.3,0.4;0.5,0.6" pReverse="true"/>
      <modify type="FadeOut" pDuration="0.5"/>
      <modify type="FadeIn" pDuration="0.5"/>
      <modify type="ParallelEntitymodify">
        <modify type="MoveBymodify" pDuration="1" pX="0.1" pY="1"/>
        <modify type="Scalemodify" pDuration="1" pToScaleX="1.2" pToScaleY="1.2" pScaleCenterX="40" pScaleCenterY="40"/>
      </modify>
    </modify>
  </modify>
</modify>
)";

std::string writeFile(const std::string& name, const std::string& text) {
    const std::string path = "/tmp/themecore_bench_" + name;
    std::ofstream(path) << text;
    return path;
}

// depth levels of groups of the given kinds in turn, each with a move before the deeper ones.
std::string nested(int depth, const std::vector<const char*>& kinds) {
    std::string text = "<modify>";
    for (int i = 0; i < depth; ++i) {
        text += "<modify type=\"";
        text += kinds[static_cast<std::size_t>(i) % kinds.size()];
        text += "\"><modify type=\"MoveBymodify\" pDuration=\"0.001\" pX=\"0.0001\" pY=\"1\"/>";
    }
    for (int i = 0; i <= depth; ++i) text += "</modify>";
    return text;
}

// Engine actions in the tree under action, walked with a work list.
std::size_t countActions(eng::FiniteTimeAction* action) {
    std::size_t count = 0;
    std::vector<eng::FiniteTimeAction*> pending{action};
    while (!pending.empty()) {
        eng::FiniteTimeAction* a = pending.back();
        pending.pop_back();
        if (!a) continue;
        ++count;
        if (auto* s = dynamic_cast<eng::Sequence*>(a)) {
            for (std::size_t i = 0; i < s->size(); ++i) pending.push_back(s->actionAt(i));
        } else if (auto* p = dynamic_cast<eng::Spawn*>(a)) {
            for (std::size_t i = 0; i < p->size(); ++i) pending.push_back(p->actionAt(i));
        } else if (auto* r = dynamic_cast<eng::RepeatForever*>(a)) {
            pending.push_back(r->getInnerAction());
        }
    }
    return count;
}

void run(benchmark::State& state, const std::string& path) {
    eng::setLogLevel(eng::LogLevel::Error);
    eng::AutoreleasePool pool;
    eng::RefPtr<eng::Sprite> sprite = eng::Sprite::create();
    sprite->setContentSize(eng::Size(80, 80));
    std::size_t actions = 0;
    for (auto _ : state) {
        eng::FiniteTimeAction* action =
            CModifierActionBuilder::creatModifierFromXmlPath(path, sprite.get(), 720, 1280);
        benchmark::DoNotOptimize(action);
        if (!actions) actions = countActions(action);
        pool.drain();
    }
    state.counters["actions"] = static_cast<double>(actions);
    std::remove(path.c_str());
}

void BM_BuildThemeModifierFile(benchmark::State& state) {
    run(state, writeFile("theme.xml", kThemeFile));
}
BENCHMARK(BM_BuildThemeModifierFile);

void BM_BuildNestedSequences(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    run(state, writeFile("sequences.xml", nested(depth, {"SequenceEntitymodify"})));
}
BENCHMARK(BM_BuildNestedSequences)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_BuildAlternatingGroups(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    run(state, writeFile("alternating.xml", nested(depth, {"SequenceEntitymodify", "ParallelEntitymodify"})));
}
BENCHMARK(BM_BuildAlternatingGroups)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
