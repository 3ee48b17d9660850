/*
 * Builds one world-space box from a map's tagged colliders and answers whether a point lies in it.
 * Take merges the colliders' boxes, widens the result and stores it; until it has succeeded once,
 * Contains tests the default box. Outside asks the same question of the active scene's service.
 */
#include "combat/ArenaBounds.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace gunman {

void ArenaBounds::Take(const gm::GameObject& map) {
    std::vector<gm::Collider*> colliders;
    map.GetComponentsInChildren<gm::Collider>(colliders, true);
    bool any = false;
    gm::Vec3 lo(0), hi(0);
    for (const gm::Collider* c : colliders) {
        if (!c->CompareTag("Ground") && !c->CompareTag("Block")) continue;
        // Where its fields and transform put it now, placed in the physics world or not yet.
        gm::Vec3 cLo, cHi;
        c->ComputeWorldShape().Bounds(cLo, cHi);
        // The first match replaces the zero start values; merging with them would stretch the box
        // to the origin.
        lo = any ? glm::min(lo, cLo) : cLo;
        hi = any ? glm::max(hi, cHi) : cHi;
        any = true;
    }
    if (!any) {
        gm::Log::Warningf("{}: no ground or wall to bound the arena by", map.name);
        // taken_ stays as it was, so a box from an earlier Take remains in force.
        return;
    }
    lo -= gm::Vec3(kMargin);
    hi += gm::Vec3(kMargin);
    // Stored as centre and full size: x from -10 to 30 becomes -12 to 32 with the margin, so
    // centre 10 and size 44.
    taken_ = gm::Bounds{(lo + hi) * 0.5f, hi - lo};
}

bool ArenaBounds::Contains(const gm::Vec3& point) const {
    const gm::Bounds& b = bounds();
    const gm::Vec3 lo = b.min(), hi = b.max();
    return point.x >= lo.x && point.y >= lo.y && point.z >= lo.z && point.x <= hi.x && point.y <= hi.y &&
           point.z <= hi.z;
}

bool ArenaBounds::Outside(const gm::Vec3& point) {
    gm::Scene* scene = gm::Scene::Active();
    return scene && !scene->Service<ArenaBounds>().Contains(point);
}

} // namespace gunman
