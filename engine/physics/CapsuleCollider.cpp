/*
 * Reports the capsule's radius and end-to-end height in object space, unscaled; MakeWorldShape
 * applies the scale and takes the caps off the height to get the segment.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"

namespace gm {

void CapsuleCollider::Describe(Fields& fields) {
    Collider::Describe(fields);
    fields.Field("radius", radius).Field("height", height);
}

ColliderShape CapsuleCollider::LocalShape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    return s;
}

GM_REGISTER_COMPONENT(CapsuleCollider)

} // namespace gm
