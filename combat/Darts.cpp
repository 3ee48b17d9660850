/*
 * Flies a dart by swept steps and settles its contacts by tag, the target filter first and walls
 * after it. A contact switches the dart off, while leaving the arena destroys it.
 */
#include "combat/Darts.h"

#include "base/IDamageable.h"
#include "combat/CombatUtil.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/CreateController.h"
#include "base/SoundIndex.h"

namespace gunman {

GM_REGISTER_COMPONENT(Darts)

namespace {
}

void Darts::Describe(gm::Fields& f) {
    BehaviourController::Describe(f);
    f.Field("damage", damage).Field("tagCheck", tagCheck);
}

void Darts::Update() {
    MoveSwept(gm::Vec3(0, 0, 1));
    if (OutOfArena()) scene().Destroy(gameObject());
}

void Darts::OnTriggerEnter(gm::Collider& other) {
    // The sweep reports the nearest contact first, so the dart is spent on that one and later ones
    // are ignored.
    if (!gameObject()->activeInHierarchy()) return;
    if (other.CompareTag(tagCheck)) {
        // Parents are searched too, so a collider on a part of a character reaches the character's
        // receiver.
        IDamageable* receiver = other.GetComponentInParent<IDamageable>();
        if (receiver && !other.CompareTag("Shield")) {
            receiver->TakeHit(damage, &other, LaunchPoint());
            CombatUtil::PlaySound(SoundIndex::Hit);
            if (CreateController* factory = CreateController::Instance())
                factory->CreateBlood(other.transform());
        }
        // Reached with or without a receiver: a shield also uses the dart up, with no damage,
        // sound or blood.
        gameObject()->SetActive(false);
    }
    if (other.CompareTag("Block") || other.CompareTag("Obstacle")) gameObject()->SetActive(false);
}

} // namespace gunman
