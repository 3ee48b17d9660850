/*
 * Turns damage into a single death: TakeDamage lowers the health and calls Kill once nothing is
 * left.
 */
#include "characters/HealthController.h"
#include "engine/visual/ModelRenderer.h"

namespace gunman {

void HealthController::ShowHit(float _damage) {
    if (_damage <= 0) return;
    if (gm::ModelRenderer* model = GetComponentInChildren<gm::ModelRenderer>()) model->Hit(_damage);
}

void HealthController::TakeDamage(float _damage, HitFrom) {
    if (died_) return;
    ShowHit(_damage);
    currentValue -= _damage;
    if (currentValue > 0) return;
    Kill();
}

void HealthController::Kill() {
    if (died_) return;
    // Set before the event is raised, so a listener that causes more damage cannot raise it again.
    died_ = true;
    currentValue = 0;
    if (!deadEvent.Empty()) deadEvent.Invoke();
}

} // namespace gunman
