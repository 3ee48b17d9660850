#pragma once
// A scene with a map built from code: a 14 × 40 floor tagged Ground (z −20…20, top at y = 0), and
// helpers for walls, agents and stepping frames at 1/60 s.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/internal/NavMeshCache.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationWorld.h"
#include "support/EngineGlobals.h"

namespace gm::test {

class NavTest : public EngineTest {
protected:
    NavTest() {
        NavMeshCache::Clear();
        Scene::SetActive(&scene);
    }

    GameObject* Box(GameObject* map, const std::string& name, Vec3 center, Vec3 size, bool ground) {
        GameObject* o = scene.CreateObject(name, &map->transform());
        if (ground) o->tag = "Ground";
        o->transform().SetPosition(center);
        o->AddComponent<NavMeshSource>()->size = size;
        return o;
    }
    GameObject* NewMap(const std::string& name = "Stage 1") { return scene.CreateObject(name); }
    GameObject* Floor(GameObject* map) { return Box(map, "Floor", {0, -0.5f, 0}, {14, 1, 40}, true); }
    // Across the floor at z = 0 from the left edge to x = 3, leaving a gap from 3 to 7.
    GameObject* WallWithGap(GameObject* map) { return Box(map, "Wall", {-2, 0.75f, 0}, {10, 1.5f, 0.4f}, false); }
    // The surface is added last, as the loader would run its creation step: with its children there.
    NavMeshSurface* Finish(GameObject* map) { return map->AddComponent<NavMeshSurface>(); }
    NavMeshSurface* StandardMap() {
        GameObject* map = NewMap();
        Floor(map);
        WallWithGap(map);
        return Finish(map);
    }

    NavMeshAgent* Agent(const std::string& name, Vec3 at) {
        GameObject* o = scene.CreateObject(name);
        o->transform().SetPosition(at);
        return o->AddComponent<NavMeshAgent>();
    }
    static Vec3 Pos(NavMeshAgent* a) { return a->transform().position(); }
    static float Flat(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

    // Steps frames until done() or the frame limit; each frame calls check() afterwards.
    int Run(int maxFrames, const std::function<bool()>& done, const std::function<void()>& check = {}) {
        for (int i = 1; i <= maxFrames; ++i) {
            scene.Tick(1 / 60.f);
            if (check) check();
            if (done && done()) return i;
        }
        return -1;
    }
    void Frames(int n, const std::function<void()>& check = {}) { Run(n, nullptr, check); }

    // Where the default build puts the edges of the walkable area: the build radius off a wall, one
    // voxel more off a drop (the floor's last column is a ledge). Positions land within a voxel.
    static constexpr float Radius = NavMeshSettings{}.agentRadius;
    static constexpr float Voxel = NavMeshSettings{}.voxelSize;
    static constexpr float WallEdge = Radius;
    static constexpr float DropEdge = Radius + Voxel;

    Scene scene{"Nav"};
};

} // namespace gm::test
