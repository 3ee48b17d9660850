#include "characters/HealthController.h"

void HealthController::TakeDamage(float _damage) {
    if (died_) return;
    currentsValue -= _damage;
    if (currentsValue > 0) return;
    Kill();
}

void HealthController::Kill() {
    if (died_) return;
    died_ = true;
    currentsValue = 0;
    if (!deadEvent.Empty()) deadEvent.Invoke();
}
