/*
 * Adds a radius to the fields common to colliders and passes center and radius on, unscaled, as a
 * ColliderShape of the sphere kind.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"

namespace gm {

void SphereCollider::Describe(Fields& fields) {
    Collider::Describe(fields);
    fields.Field("radius", radius);
}

ColliderShape SphereCollider::LocalShape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

GM_REGISTER_COMPONENT(SphereCollider)

} // namespace gm
