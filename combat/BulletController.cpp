#include "combat/BulletController.h"

#include "base/IDamageable.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "game/CreateController.h"

namespace gunman {

GM_REGISTER_COMPONENT(BulletController)

void BulletController::Describe(gm::Fields& f) {
    BehaviourController::Describe(f);
    f.Field("damage", damage).Field("tagCheck", tagCheck).Field("dir", dir);
}

void BulletController::Update() {
    MoveSwept(gm::Vec3(0, 0, 1));
    // Past every wall: back to the pool rather than on for ever.
    if (OutOfArena()) gameObject()->SetActive(false);
}

void BulletController::OnTriggerEnter(gm::Collider& other) {
    // Already used up by another contact of the same step.
    if (!gameObject()->activeInHierarchy()) return;
    if (other.CompareTag(tagCheck)) Hit(other);
    if (other.CompareTag("Block") || other.CompareTag("Obstacle")) gameObject()->SetActive(false);
}

void BulletController::Hit(gm::Collider& other) {
    // A part of a character (a boss's weapon box) passes the hit to the character it belongs to.
    IDamageable* receiver = other.GetComponentInParent<IDamageable>();
    if (receiver && !other.CompareTag("Shield")) {
        receiver->TakeHit(static_cast<float>(damage), &other, LaunchPoint());
        if (CreateController* factory = CreateController::Instance())
            factory->CreateBlood(other.transform());
    }
    gameObject()->SetActive(false);
}

} // namespace gunman
