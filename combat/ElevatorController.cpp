/*
 * Looks the animator up among its children at Start and keeps it in a public field.
 */
#include "combat/ElevatorController.h"

#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"

namespace gunman {

GM_REGISTER_COMPONENT(ElevatorController)

void ElevatorController::Start() { animator = GetComponentInChildren<gm::Animator>(true); }

} // namespace gunman
