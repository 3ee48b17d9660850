// The typed scene look-ups the game and the bot make every frame (the player, the map, every bullet in
// flight), in a scene of a level's size: most of its objects are walls, props and interface, and the
// one looked for was made last.
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace {

class Prop : public gm::Component {};
class Panel : public gm::Component {};
class Label : public gm::Component {};
class Mover : public gm::Component {};
class Shot : public Mover {};
class Rocket : public Mover {};
class Hero : public gm::Component {};

// count objects of scenery and interface, with a bullet (of one of three kinds) every 40th.
void Fill(gm::Scene& scene, int count) {
    for (int i = 0; i < count; ++i) {
        gm::GameObject* o = scene.CreateObject("Thing");
        switch (i % 4) {
        case 0: o->AddComponent<Prop>(); break;
        case 1: o->AddComponent<Panel>()->gameObject()->AddComponent<Label>(); break;
        default: o->AddComponent<Label>(); break;
        }
        if (i % 40 == 0) {
            gm::GameObject* b = scene.CreateObject("Bullet");
            switch (i / 40 % 3) {
            case 0: b->AddComponent<Shot>(); break;
            case 1: b->AddComponent<Rocket>(); break;
            default: b->AddComponent<Mover>(); break;
            }
        }
    }
    scene.CreateObject("Player")->AddComponent<Hero>();
}

void BM_FindObjectOfType(benchmark::State& state) {
    gm::Time::Reset();
    gm::Scene scene("BenchFind");
    Fill(scene, static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(scene.FindObjectOfType<Hero>());
}
BENCHMARK(BM_FindObjectOfType)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_FindObjectsOfType(benchmark::State& state) {
    gm::Time::Reset();
    gm::Scene scene("BenchFindAll");
    Fill(scene, static_cast<int>(state.range(0)));
    size_t found = 0;
    for (auto _ : state) {
        std::vector<Mover*> movers = scene.FindObjectsOfType<Mover>();
        found = movers.size();
        benchmark::DoNotOptimize(movers.data());
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_FindObjectsOfType)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
