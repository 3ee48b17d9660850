#include "engine/nav/internal/NavGeometry.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace gm {
namespace {

NavBox WorldBox(Transform& t, const Vec3& center, const Vec3& size, bool walkable) {
    NavBox box;
    box.center = t.TransformPoint(center);
    box.halfExtents = glm::abs(size * t.lossyScale()) * 0.5f;
    box.rotation = t.rotation();
    box.walkable = walkable;
    return box;
}

// A solid collider of the map, as a box: round shapes by the box around them (pillars block a little
// more than they are wide, which only keeps agents off them). Moving things are not the map: bodies,
// the walking capsule and triggers are left out.
bool ColliderBox(const Collider& c, bool walkable, NavBox& out) {
    if (!c.enabled() || c.isTrigger || dynamic_cast<const CharacterController*>(&c) || c.attachedRigidbody())
        return false;
    const WorldShape w = c.ComputeWorldShape();
    out.walkable = walkable;
    out.rotation = w.rotation;
    if (w.kind == WorldShape::Kind::Box) {
        out.center = w.box.center;
        out.halfExtents = w.box.half;
    } else {
        out.center = w.Center();
        out.halfExtents = Vec3(w.capsule.radius, glm::distance(w.capsule.a, w.capsule.b) * 0.5f + w.capsule.radius,
                               w.capsule.radius);
    }
    return true;
}

void Collect(GameObject& o, LayerMask layers, const std::string& groundTag, std::vector<NavBox>& out) {
    // activeSelf, not activeInHierarchy: a map being created is still dormant below its root.
    if (!o.activeSelf() || o.isDestroying() || o.GetComponent<NavMeshAgent>()) return;
    if (layers.Contains(o.layer)) {
        const bool walkable = o.CompareTag(groundTag);
        for (NavMeshSource* s : o.GetComponents<NavMeshSource>())
            if (s->enabled()) out.push_back(WorldBox(o.transform(), s->center, s->size, walkable));
        NavBox box;
        for (Collider* c : o.GetComponents<Collider>())
            if (ColliderBox(*c, walkable, box)) out.push_back(box);
    }
    for (Transform* child : o.transform().children()) Collect(child->gameObject(), layers, groundTag, out);
}

} // namespace

void CollectNavGeometry(GameObject& root, LayerMask layers, const std::string& groundTag, std::vector<NavBox>& out) {
    Collect(root, layers, groundTag, out);
}

} // namespace gm
