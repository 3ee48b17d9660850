/*
 * Flies a shot along its heading and destroys it on the ground, on a wall, on the player or
 * outside the arena.
 */
#include "combat/BulletMagic1.h"

#include "base/IDamageable.h"
#include "combat/CombatUtil.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "base/SoundIndex.h"

GM_REGISTER_COMPONENT(BulletMagic1)

namespace {
}

void BulletMagic1::Describe(gm::Fields& f) {
    BehavierController::Describe(f);
    f.Field("damage", damage).Field("dir", dir);
}

void BulletMagic1::Update() {
    MoveSwept(gm::Vec3(0, 0, 1));
    if (OutOfArena()) scene().Destroy(gameObject());
}

void BulletMagic1::OnTriggerEnter(gm::Collider& other) {
    // One step can bring several contacts; once removal has been asked for, the rest are ignored,
    // so the player is not hit twice.
    if (gameObject()->isDestroying()) return;
    if (other.CompareTag("Ground") || other.CompareTag("Block")) {
        scene().Destroy(gameObject());
    } else if (other.CompareTag("Player")) {
        // A player collider with no receiver on its own object still uses the shot up, but without
        // damage or sound.
        if (IDamageable* receiver = other.GetComponent<IDamageable>()) {
            receiver->TakeHit(static_cast<float>(damage), &other);
            CombatUtil::PlaySound(SoundIndex::Hit);
            gameObject()->SetActive(false);
        }
        scene().Destroy(gameObject());
    }
}
