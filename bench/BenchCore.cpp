// The cost of one frame of the runtime core: dispatching Updates, and resuming timed routines.
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/routine/Behaviour.h"
#include "engine/routine/Routine.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class EmptyUpdate : public gm::Component {
public:
    void Update() override { benchmark::ClobberMemory(); }
};

void BM_UpdateDispatch(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    gm::Time::Reset();
    gm::Scene scene("BenchUpdate");
    for (int i = 0; i < count; ++i) scene.CreateObject("Thing")->AddComponent<EmptyUpdate>();
    scene.Tick(kFrame);  // the Starts
    for (auto _ : state) scene.Tick(kFrame);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Owns routines and has no per-frame step of its own.
class Blinker : public gm::Behaviour {
public:
    gm::Routine Loop(float offset) {
        gm::WaitForSeconds first(offset);
        co_await first;
        for (;;) {
            gm::WaitForSeconds wait(0.1f);
            co_await wait;
            ++resumes;
        }
    }
    long long resumes = 0;
};

void BM_RoutineResume(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    gm::Time::Reset();
    gm::Scene scene("BenchRoutine");
    std::vector<Blinker*> blinkers;
    for (int i = 0; i < count; ++i) {
        auto* b = scene.CreateObject("Blinker")->AddComponent<Blinker>();
        // Spread over the six frames of a 0.1 s wait, as routines started at different moments are.
        b->StartCoroutine(b->Loop(static_cast<float>(i % 6) * kFrame));
        blinkers.push_back(b);
    }
    for (int i = 0; i < 12; ++i) scene.Tick(kFrame);
    long long before = 0;
    for (auto* b : blinkers) before += b->resumes;
    for (auto _ : state) scene.Tick(kFrame);
    long long after = 0;
    for (auto* b : blinkers) after += b->resumes;
    state.counters["resumes/frame"] = static_cast<double>(after - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RoutineResume)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
