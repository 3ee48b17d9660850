#include "characters/HealthController.h"

void HealthController::TakeDamage(float _damage) {
    currentsValue -= _damage;
    if (currentsValue > 0) return;
    currentsValue = 0;
    if (!deadEvent.Empty()) deadEvent.Invoke();
}
