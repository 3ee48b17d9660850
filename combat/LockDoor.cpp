/*
 * Eases the door toward a yaw of angleDoor, one blend step per call, and separately switches its
 * collider off.
 */
#include "combat/LockDoor.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"

namespace gunman {

GM_REGISTER_COMPONENT(LockDoor)

void LockDoor::Start() { boxCollider = GetComponent<gm::BoxCollider>(); }

void LockDoor::UnlockDoorKey() {
    const gm::Quat from = transform().rotation();
    gm::Quat to = gm::math::AngleAxis(angleDoor, gm::math::Up());
    if (glm::dot(from, to) < 0) to = -to;  // the short way round
    // smooth is a share per call, not per second: 0.1 closes about a tenth of the remaining angle
    // each time.
    transform().SetRotation(glm::normalize(from * (1 - smooth) + to * smooth));
}

void LockDoor::Unlock() {
    if (gm::BoxCollider* box = boxCollider.Get()) box->SetEnabled(false);
    isLock = true;
}

} // namespace gunman
