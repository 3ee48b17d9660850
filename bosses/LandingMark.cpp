#include "bosses/LandingMark.h"

#include <algorithm>
#include <cmath>

#include "bosses/WindUpMark.h"
#include "combat/MoveController.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace gunman {

GM_REGISTER_COMPONENT(LandingMark)

void LandingMark::Describe(gm::Fields& f) { f.Field("mark", mark).Field("floorY", floorY); }

void LandingMark::Awake() {
    body_ = GetComponent<gm::Rigidbody>();
    // The touch is the widest sphere's (the trigger that meets the floor first).
    for (const gm::SphereCollider* s : gameObject()->GetComponents<gm::SphereCollider>()) contact_ = std::max(contact_, s->radius);
}

float LandingMark::TimeToFall(float y, float vy, float contact, float g) {
    // y + vy t + g t² / 2 = contact, the later root.
    const float a = 0.5f * g;
    const float c = y - contact;
    if (std::abs(a) < 1e-6f) return vy < 0 ? c / -vy : -1;
    const float disc = vy * vy - 4 * a * c;
    if (disc < 0) return -1;
    return (-vy - std::sqrt(disc)) / (2 * a);
}

void LandingMark::LateUpdate() {
    WindUpMark* m = mark.Get();
    const gm::Rigidbody* body = body_.Get();
    if (!m || !body) return;
    const gm::Vec3 p = transform().position();
    const float t = TimeToFall(p.y - floorY, body->velocity.y, contact_, gm::Physics::gravity().y);
    // Down and rolling: the disc rides under it, where it will burst.
    if (t < 0) return m->Show(gm::Vec3(p.x, floorY, p.z), 1);
    // A new hop began when the fall grew longer.
    if (t > arc_ || !m->Shown()) arc_ = t;
    gm::Vec3 pace = body->velocity;
    if (const auto* mover = GetComponent<MoveController>()) pace += transform().forward() * mover->speed;
    const gm::Vec3 at = p + gm::Vec3(pace.x, 0, pace.z) * t;
    m->Show(gm::Vec3(at.x, floorY, at.z), arc_ > 0 ? 1 - t / arc_ : 1);
}

} // namespace gunman
