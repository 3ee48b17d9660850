/*
 * Moves the bolt forward each frame and destroys it on contact with ground, block or player, or
 * once it is outside the arena.
 */
#include "combat/SpellBolt.h"

#include "base/IDamageable.h"
#include "combat/CombatUtil.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "base/SoundIndex.h"

namespace gunman {

GM_REGISTER_COMPONENT(SpellBolt)

namespace {
}

void SpellBolt::Describe(gm::Fields& f) {
    BehaviourController::Describe(f);
    f.Field("damage", damage).Field("dir", dir);
}

void SpellBolt::Update() {
    MoveSwept(gm::Vec3(0, 0, 1));
    if (OutOfArena()) scene().Destroy(gameObject());
}

void SpellBolt::OnTriggerEnter(gm::Collider& other) {
    // An object marked for destruction can still receive contacts; this keeps one bolt from
    // hitting twice.
    if (gameObject()->isDestroying()) return;
    if (other.CompareTag("Ground") || other.CompareTag("Block")) {
        scene().Destroy(gameObject());
    } else if (other.CompareTag("Player")) {
        if (IDamageable* receiver = other.GetComponent<IDamageable>()) {
            receiver->TakeHit(static_cast<float>(damage), &other, LaunchPoint());
            CombatUtil::PlaySound(SoundIndex::Hit);
            gameObject()->SetActive(false);
        }
        // A player collider without an IDamageable still ends the bolt, but with no damage and no
        // sound.
        scene().Destroy(gameObject());
    }
}

} // namespace gunman
