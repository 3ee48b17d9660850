// Navigation: building a map's navmesh, and a crowd of chasers stepping each frame.
#include <cmath>
#include <random>

#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/internal/NavMeshBuilder.h"
#include "engine/nav/NavigationWorld.h"

namespace {

using namespace gm;

// A 60 x 60 floor with 40 wall pieces at seeded places.
std::vector<NavBox> MapWithObstacles() {
    // Boxes are given by centre and half extents, so 30 makes a side of 60 and the floor's top is
    // at y 0. The last flag is true for the floor and false for the walls.
    std::vector<NavBox> boxes = {{{0, -0.5f, 0}, {30, 0.5f, 30}, Quat(1, 0, 0, 0), true}};
    std::mt19937 rng(1);
    // Wall centres stay 3 units inside the floor's edge. The same range times 6 turns each wall by
    // up to 162 degrees either way.
    std::uniform_real_distribution<float> u(-27, 27);
    for (int i = 0; i < 40; ++i)
        boxes.push_back({{u(rng), 0.75f, u(rng)}, {0.5f, 0.75f, 1.5f}, math::Euler(Vec3(0, u(rng) * 6, 0)), false});
    return boxes;
}

void BM_NavBuild(benchmark::State& state) {
    auto boxes = MapWithObstacles();
    NavMeshSettings settings;
    for (auto _ : state) benchmark::DoNotOptimize(NavMeshBuilder::Build(boxes, settings));
    state.SetLabel("60x60 map, 40 obstacles");
}
BENCHMARK(BM_NavBuild)->Unit(benchmark::kMillisecond);

void BM_NavCrowd(benchmark::State& state) {
    auto mesh = NavMeshBuilder::Build(MapWithObstacles(), NavMeshSettings{});
    Scene scene("bench");
    Scene::SetActive(&scene);
    auto& world = scene.Service<NavigationWorld>();
    world.SetNavMesh(mesh, nullptr);
    std::mt19937 rng(2);
    std::uniform_real_distribution<float> u(-27, 27);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < state.range(0); ++i) {
        auto* o = scene.CreateObject("Agent");
        o->transform().SetPosition(Vec3(u(rng), 0, u(rng)));
        agents.push_back(o->AddComponent<NavMeshAgent>());
    }
    int frame = 0;
    for (auto _ : state) {
        // The target circles at radius 20, moving about 0.2 units a frame, so the agents get a new
        // destination every time.
        Vec3 target(20 * std::sin(frame * 0.01f), 0, 20 * std::cos(frame * 0.01f));
        for (auto* a : agents) a->SetDestination(target);
        // Steps navigation directly instead of ticking the scene, which keeps the scene's other
        // work out of the timing.
        world.Step(1 / 60.f);
        ++frame;
    }
    // The scene is a local, so the active pointer is cleared before it is destroyed.
    Scene::SetActive(nullptr);
}
BENCHMARK(BM_NavCrowd)->Arg(50)->Unit(benchmark::kMicrosecond);

} // namespace
