// One frame of a scene with many running move tweens.
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr gm::Ease kEases[] = {gm::Ease::Linear, gm::Ease::OutQuad, gm::Ease::InOutQuad, gm::Ease::InOutSine};

void BM_TweenUpdate(benchmark::State& state) {
    using namespace gm;
    const auto count = static_cast<int>(state.range(0));
    Time::Reset();
    Scene scene("BenchTween");
    for (int i = 0; i < count; ++i) {
        GameObject* o = scene.CreateObject("Mover");
        o->transform().SetPosition(Vec3(static_cast<float>(i % 100), 0, static_cast<float>(i / 100)));
        // The eases the game's moves use; endless back-and-forth keeps every tween running.
        Tweens::DOMove(o->transform(), Vec3(0, 1, 10), 2).SetEase(kEases[i % 4]).SetLoops(-1, LoopType::Yoyo);
    }
    scene.Tick(1.0f / 60.0f);
    for (auto _ : state) scene.Tick(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["tweens"] = static_cast<double>(scene.Service<TweenManager>().ActiveCount());
}

} // namespace

BENCHMARK(BM_TweenUpdate)->Arg(10000)->Unit(benchmark::kMicrosecond);
