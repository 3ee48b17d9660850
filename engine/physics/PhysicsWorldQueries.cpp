// The physics world: overlap and ray queries.
#include "engine/physics/internal/PhysicsWorldInternal.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/internal/PhysicsProxy.h"
#include "engine/physics/Rigidbody.h"

namespace gm {

using namespace physics_world;

// The colliders whose bounds a box of half size `grow` meets when swept along the ray, in creation
// order. Bullet walks the tree along the ray with a stack it keeps, where a box query allocates one.
void PhysicsWorld::RayCandidates(const Vec3& origin, const Vec3& dir, float reach, float grow, Candidates& found) {
    // Bullet's tree walk reads these fields from the callback, so they must be filled before
    // rayTest. A direction of (0, 0, -1) gives inverses (BT_LARGE_FLOAT, BT_LARGE_FLOAT, -1) and
    // signs (0, 0, 1); the large value stands in for a division by zero.
    for (int k = 0; k < 3; ++k) {
        found.m_rayDirectionInverse[k] = dir[k] == 0 ? BT_LARGE_FLOAT : 1.0f / dir[k];
        found.m_signs[k] = found.m_rayDirectionInverse[k] < 0;
    }
    // This is a distance only because callers pass a dir of unit length.
    found.m_lambda_max = reach;
    found.found.reserve(16);
    bt_->broadphase.rayTest(Bt(origin), Bt(origin + dir * reach), found, Bt(Vec3(-grow)), Bt(Vec3(grow)));
    found.Sort();
}

// Works in two stages: the sphere's bounding box picks candidates from the broad phase, then the
// exact shape test decides. Results keep the candidates' creation order. An invalid centre or
// radius gives an empty list, while a radius of 0 is accepted.
std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& centre, float radius, LayerMask mask,
                                                   bool includeTriggers) {
    std::vector<Collider*> out;
    if (!Finite(centre) || !(radius >= 0) || !std::isfinite(radius)) return out;
    SyncTransforms();
    ForEachCandidate(centre - Vec3(radius), centre + Vec3(radius), [&](Collider& c) {
        if (!mask.Contains(c.gameObject()->layer) || (c.proxy_->trigger && !includeTriggers)) return;
        if (geom::OverlapsSphere(c.proxy_->world, centre, radius)) out.push_back(&c);
    });
    return out;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                           bool includeTriggers, RaycastHit* hit) {
    const float len = glm::length(direction);
    // The negated comparisons also reject NaN, which fails every ordered comparison. An infinite
    // maxDistance passes and is cut to kMaxRayLength below.
    if (!Finite(origin) || !(len > 1e-12f) || !std::isfinite(len) || !(maxDistance > 0)) return false;
    SyncTransforms();
    const Vec3 dir = direction / len;
    const float reach = std::min(maxDistance, kMaxRayLength);
    Candidates found;
    RayCandidates(origin, dir, reach, 0, found);
    Collider* best = nullptr;
    // Shrinks with each accepted hit and is handed to the exact test as its limit. After the first
    // hit only a strictly nearer one replaces it, so with hits at 5, 3 and 3 the earlier created
    // of the two at 3 wins.
    float bestDistance = reach;
    Vec3 bestNormal(0);
    for (Collider* c : found.found) {
        if (!c->proxy_ || !mask.Contains(c->gameObject()->layer) || (c->proxy_->trigger && !includeTriggers)) continue;
        float d;
        Vec3 n;
        if (geom::Raycast(c->proxy_->world, origin, dir, bestDistance, d, n) && (!best || d < bestDistance)) {
            best = c;
            bestDistance = d;
            bestNormal = n;
        }
    }
    if (!best) return false;
    if (hit) {
        hit->point = origin + dir * bestDistance;
        hit->normal = bestNormal;
        hit->distance = bestDistance;
        hit->collider = best;
    }
    return true;
}

// Unlike Raycast, this keeps every collider hit and accepts a maxDistance of 0. Each hit's point
// lies on the centre line at the hit distance, so it is where the sphere's centre stands at
// contact, not the spot touched on the surface.
std::vector<RaycastHit> PhysicsWorld::SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                                    float maxDistance, LayerMask mask, bool includeTriggers) {
    std::vector<RaycastHit> out;
    const float len = glm::length(direction);
    if (!Finite(origin) || !(len > 1e-12f) || !std::isfinite(len) || !(radius >= 0) || !std::isfinite(radius) ||
        !(maxDistance >= 0))
        return out;
    SyncTransforms();
    const Vec3 dir = direction / len;
    Candidates found;
    // Growing the bounds by radius keeps colliders that the centre line misses but the sphere
    // could touch.
    RayCandidates(origin, dir, std::min(maxDistance, kMaxRayLength), radius, found);
    out.reserve(found.found.size());
    for (Collider* c : found.found) {
        if (!c->proxy_ || !mask.Contains(c->gameObject()->layer) || (c->proxy_->trigger && !includeTriggers)) continue;
        RaycastHit hit;
        if (!geom::SphereCast(c->proxy_->world, origin, radius, dir, maxDistance, hit.distance, hit.normal)) continue;
        hit.point = origin + dir * hit.distance;
        hit.collider = c;
        out.push_back(hit);
    }
    // std::sort does not keep equal elements in order, so ties in distance are settled by creation
    // serial to make the result repeatable.
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->creationSerial() < b.collider->creationSerial();
    });
    return out;
}

} // namespace gm
