#pragma once
// Queries of the active scene's physics world. Results keep the creation order of the colliders.
//
// Trigger volumes: sphere overlaps include them by default (a boss's contact volume is something to
// find), rays pass through them by default (a line of sight is not blocked by the exit zone, a pick-up
// or a camera zone). Either query can be told otherwise.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/content/Layers.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace gm {

class Collider;
class Transform;

enum class QueryTriggerInteraction : int32_t { UseDefault, Ignore, Collide };

struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
    Ref<Collider> collider;
    Transform* transform() const;
};

class Physics {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // Every collider on the mask's layers that overlaps the sphere. The pointers are for this call.
    static std::vector<Collider*> OverlapSphere(const Vec3& position, float radius,
                                                LayerMask layerMask = LayerMask::Everything(),
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseDefault);
    // The nearest collider the ray enters within maxDistance; colliders the ray starts inside are not hit.
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = Infinity,
                        LayerMask layerMask = LayerMask::Everything(), RaycastHit* hit = nullptr,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseDefault);

    // Every collider a sphere meets when moved from origin along direction for up to maxDistance,
    // nearest first (ties in creation order), including those it touches at origin (distance 0). A
    // hit's point is where the sphere's centre is at that contact. Trigger volumes count as they do
    // for OverlapSphere.
    static std::vector<RaycastHit> SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                                 float maxDistance, LayerMask layerMask = LayerMask::Everything(),
                                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseDefault);

    static Vec3 gravity() { return gravity_; }

private:
    static inline Vec3 gravity_{0, -9.81f, 0};
};

} // namespace gm
