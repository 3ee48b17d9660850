#pragma once
// The scene's navigation: the navmesh of the current map, the crowd of agents walking it, and the
// step that moves them. Agents step once a frame, in game time, right after the components' Update
// (where the game sets destinations and speeds), so LateUpdate — the camera's follow — sees where
// they went this frame.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneService.h"
#include "engine/nav/NavMesh.h"

class dtCrowd;
class dtNavMeshQuery;

namespace gm {

class Scene;
class NavMeshAgent;

class NavigationWorld : public SceneService {
public:
    explicit NavigationWorld(Scene& scene);
    ~NavigationWorld() override;

    // Makes mesh the scene's navmesh (null: none), on behalf of owner (the map that built it). Agents
    // are placed on the new mesh at their next step.
    void SetNavMesh(std::shared_ptr<const NavMesh> mesh, const Object* owner);
    // Drops the navmesh if owner set it.
    void ClearNavMesh(const Object* owner);
    const std::shared_ptr<const NavMesh>& navMesh() const { return mesh_; }

    // The nearest point of the navmesh to point, within a few units; false with no navmesh near.
    bool NearestPoint(const Vec3& point, Vec3& nearest) const;
    // Walks the navmesh from one point towards another: reached is where the path found ends (the
    // goal itself when it can be reached, else the nearest point short of it). False with no navmesh
    // near either point.
    bool PathEnd(const Vec3& from, const Vec3& to, Vec3& reached) const;
    // The first corners (at most maxCorners, the last the goal or where the path stops short of it)
    // of the shortest walk from one point towards another; a goal off the mesh is looked for a few
    // units around it. False with no navmesh near either point.
    bool PathCorners(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners, int maxCorners = 8) const;

    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    bool Warp(NavMeshAgent& agent, const Vec3& point);

    // Moves every agent by dt seconds. The frame loop calls it; tests may too.
    void Step(float dt);

    void RunPhase(ScenePhase phase) override;
    void OnComponentDestroyed(Component& component) override;

private:
    bool Place(NavMeshAgent& agent, const Vec3& position);
    void RemoveFromCrowd(NavMeshAgent& agent);
    void SyncParameters(NavMeshAgent& agent);
    bool SlideTarget(NavMeshAgent& agent, const Vec3& target);
    void WriteBack(NavMeshAgent& agent, float dt);

    std::shared_ptr<const NavMesh> mesh_;
    ObjectId meshOwner_;
    uint64_t meshGeneration_ = 0;
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    std::vector<Ref<NavMeshAgent>> agents_;
    bool reportedFull_ = false;
};

} // namespace gm
