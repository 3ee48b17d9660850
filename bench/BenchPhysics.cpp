// Physics queries and the fixed step with a level's worth of colliders.
#include <cmath>
#include <random>

#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace gm;

// n colliders of the three shapes scattered over a 60 x 60 arena, a third of them triggers.
void Populate(Scene& scene, int n, std::vector<GameObject*>* movers = nullptr) {
    // The fixed seed gives the same layout for the same n on each call, so repeated runs query the
    // same arena.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-28, 28);
    for (int i = 0; i < n; ++i) {
        GameObject* o = scene.CreateObject("Body");
        o->transform().SetPosition(Vec3(u(rng), 0.9f, u(rng)));
        Collider* c = nullptr;
        switch (i % 3) {
        case 0: c = o->AddComponent<BoxCollider>(); break;
        case 1: c = o->AddComponent<SphereCollider>(); break;
        default: c = o->AddComponent<CapsuleCollider>(); break;
        }
        // The same remainder picks the shape, so the triggers are exactly the spheres. Of 200
        // bodies, 67 are spheres.
        c->isTrigger = i % 3 == 1;
        if (movers) movers->push_back(o);
    }
}

void BM_OverlapSphere(benchmark::State& state) {
    Scene scene("bench");
    Scene::SetActive(&scene);
    Populate(scene, static_cast<int>(state.range(0)));
    // One tick before timing lets the new colliders go through a first frame, keeping that work
    // out of the loop.
    scene.Tick(Time::fixedDeltaTime());
    float x = 0;
    for (auto _ : state) {
        // The centre moves along a circle of radius 10, so successive queries meet different
        // colliders. With radius 12 the sphere reaches at most 22 from the middle, inside the
        // populated area.
        benchmark::DoNotOptimize(Physics::OverlapSphere(Vec3(std::sin(x) * 10, 1, std::cos(x) * 10), 12));
        x += 0.01f;
    }
    Scene::SetActive(nullptr);
}
BENCHMARK(BM_OverlapSphere)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
    Scene scene("bench");
    Scene::SetActive(&scene);
    Populate(scene, static_cast<int>(state.range(0)));
    scene.Tick(Time::fixedDeltaTime());
    float a = 0;
    RaycastHit hit;
    for (auto _ : state) {
        // A level ray from the middle of the arena, turned by 0.05 radians each time: about 126
        // rays make a full sweep, so the result averages over near hits, far hits and misses.
        benchmark::DoNotOptimize(Physics::Raycast(Vec3(0, 1.5f, 0), Vec3(std::sin(a), 0, std::cos(a)), 30,
                                                  LayerMask::Everything(), &hit));
        a += 0.05f;
    }
    Scene::SetActive(nullptr);
}
BENCHMARK(BM_Raycast)->Arg(200)->Unit(benchmark::kMicrosecond);

// One fixed step (0.02 s of game time) with every collider moved since the last one.
void BM_PhysicsStep(benchmark::State& state) {
    Scene scene("bench");
    Scene::SetActive(&scene);
    std::vector<GameObject*> movers;
    Populate(scene, static_cast<int>(state.range(0)), &movers);
    scene.Tick(Time::fixedDeltaTime());
    float t = 0;
    for (auto _ : state) {
        t += 0.02f;
        // Adding i to the phase sends neighbours in different directions. Each move is 0.05 long
        // and turns by 0.02 radians per step, so a body follows a circle of radius about 2.5 and
        // the crowd keeps its density however long the run lasts. The moves are timed along with
        // the step.
        for (size_t i = 0; i < movers.size(); ++i)
            movers[i]->transform().Translate(Vec3(std::sin(t + i) * 0.05f, 0, std::cos(t + i) * 0.05f), true);
        scene.Tick(Time::fixedDeltaTime());
    }
    Scene::SetActive(nullptr);
}
BENCHMARK(BM_PhysicsStep)->Arg(300)->Unit(benchmark::kMicrosecond);

} // namespace
