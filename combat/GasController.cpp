/*
 * Sets off a prop's blast on a bullet contact: particles, a camera shake, then delayed removal.
 */
#include "combat/GasController.h"

#include "combat/CombatUtil.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"

namespace gunman {

GM_REGISTER_COMPONENT(GasController)

void GasController::Describe(gm::Fields& f) { f.Field("explosion", explosion); }

void GasController::Start() {
    col = GetComponent<gm::Collider>();
    if (gm::Collider* c = col.Get()) m_Size = c->bounds().size;
}

void GasController::OnTriggerEnter(gm::Collider& other) {
    if (!other.CompareTag("Bullet")) return;
    if (gm::Collider* c = col.Get()) {
        // The collider's enabled state doubles as the mark of a spent prop, which stays around for
        // kRemoveDelay; later bullets must not replay the blast.
        if (!c->enabled()) return;
        c->SetEnabled(false);
    }
    if (gm::ParticleSystem* fx = explosion.Get()) fx->Play();
    CombatUtil::ShakeCamera(0.5f, 0.5f, 10, 90, true);
    scene().Destroy(gameObject(), kRemoveDelay);
}

} // namespace gunman
