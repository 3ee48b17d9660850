#pragma once
// Tests the way projectiles flew this frame, once every component has updated: a fast projectile moves
// further in a frame than a body or a wall is thick, and the physics step only sees where it is, not
// where it went. Each path is swept with the projectile's trigger sphere, and everything it met on the
// way, nearest first, is a contact for both sides (the projectile's handler and the other object's
// components) until the projectile is used up (switched off or being destroyed). One transform sync
// serves every path of a frame.
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneService.h"

namespace gm {
class Component;
class Scene;
class SphereCollider;
}

namespace gunman {

class ProjectileSweep : public gm::SceneService {
public:
    explicit ProjectileSweep(gm::Scene&) {}

    // The projectile, whose trigger is `sphere`, moved from `from` to where it stands now.
    void Add(gm::Component& projectile, gm::SphereCollider& sphere, const gm::Vec3& from);
    void RunPhase(gm::ScenePhase phase) override;

private:
    struct Path {
        gm::Ref<gm::Component> projectile;
        gm::Ref<gm::SphereCollider> sphere;
        gm::Vec3 from;
    };
    std::vector<Path> paths_, running_;
};

} // namespace gunman
