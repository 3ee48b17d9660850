/*
 * Hands the box's full edge lengths on in object space; MakeWorldShape scales them, drops their
 * signs and halves them.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"

namespace gm {

void BoxCollider::Describe(Fields& fields) {
    Collider::Describe(fields);
    fields.Field("size", size);
}

ColliderShape BoxCollider::LocalShape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

GM_REGISTER_COMPONENT(BoxCollider)

} // namespace gm
