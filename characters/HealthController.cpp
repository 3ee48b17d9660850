/*
 * Subtracts damage and raises the death event when health runs out or Kill is called directly,
 * with died_ blocking repeats.
 */
#include "characters/HealthController.h"
#include "engine/visual/ModelRenderer.h"

void HealthController::ShowHit(float _damage) {
    if (_damage <= 0) return;
    if (gm::ModelRenderer* model = GetComponentInChildren<gm::ModelRenderer>()) model->Hit(_damage);
}

void HealthController::TakeDamage(float _damage) {
    if (died_) return;
    ShowHit(_damage);
    currentsValue -= _damage;
    if (currentsValue > 0) return;
    Kill();
}

void HealthController::Kill() {
    if (died_) return;
    // Set before the event, so a listener that damages or kills this object again returns at once.
    died_ = true;
    currentsValue = 0;
    if (!deadEvent.Empty()) deadEvent.Invoke();
}
