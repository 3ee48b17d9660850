#pragma once
// A character that walks the scene's navmesh: give it a destination and it finds a path, steers round
// walls and other agents, and moves its object's transform (turning it to face the way it goes). Moving
// the object from code or a tween places the agent where the object now is.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace gm {

class NavigationWorld;

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;          // top speed, units/s; 0 holds the agent where it is
    float angularSpeed = 120;    // turning, degrees/s
    float acceleration = 8;      // units/s²
    float stoppingDistance = 0;  // stops this close to the destination
    float radius = 0.5f;
    float height = 2;
    bool isStopped = false;      // holds the agent; its destination is kept
    bool updatePosition = true;  // write the agent's position to the transform
    bool updateRotation = true;  // turn the transform towards the motion

    // Paths to point, or to the nearest reachable point of the navmesh when point is off it. False
    // when there is no navmesh near the point (or none at all) or the agent is disabled.
    bool SetDestination(const Vec3& point);
    void ResetPath();
    // Places the agent (and its object) on the navmesh at the point nearest to `point`.
    bool Warp(const Vec3& point);

    bool hasPath() const { return hasTarget_; }
    Vec3 destination() const;
    Vec3 velocity() const { return velocity_; }
    // Along the path to its end; 0 without a path.
    float remainingDistance() const { return hasTarget_ ? remaining_ : 0; }
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }

    void OnEnable() override;
    void OnDisable() override;
    void Describe(Fields& f) override;

private:
    friend class NavigationWorld;
    int crowdIndex_ = -1;
    bool hasTarget_ = false;
    bool targetDirty_ = false;
    Vec3 target_{0};
    Vec3 velocity_{0};
    float remaining_ = 0;
    float sinceFullPath_ = 0;
    Vec3 writtenPosition_{0};
    uint64_t writtenVersion_ = ~0ull;
    uint64_t meshGeneration_ = 0;  // the mesh the agent last tried to be placed on
};

} // namespace gm
