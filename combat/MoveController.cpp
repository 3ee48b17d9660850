/*
 * Scales a direction by speed and frame time, so speed is units per second.
 */
#include "combat/MoveController.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace gunman {

void MoveController::Move(const gm::Vec3& _direction) {
    transform().Translate(_direction * speed * gm::Time::deltaTime(), false);
}

} // namespace gunman
