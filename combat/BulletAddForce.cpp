/*
 * Ends a physics-driven shot on contact and leaves it ready for reuse. A contact with the ground
 * or the player leads to Burst, which spawns the effect and switches the object off. Switching off
 * in turn runs OnDisable, which clears the motion.
 */
#include "combat/BulletAddForce.h"

#include "base/IDamageable.h"
#include "combat/CombatUtil.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "base/SoundIndex.h"

namespace gunman {

GM_REGISTER_COMPONENT(BulletAddForce)

namespace {
}

void BulletAddForce::Describe(gm::Fields& f) {
    BehaviourController::Describe(f);
    f.Field("damage", damage).Field("tagCheck", tagCheck).Field("dir", dir).Field("poisonExplo", poisonExplo);
}

void BulletAddForce::Awake() { rb = GetComponent<gm::Rigidbody>(); }

void BulletAddForce::OnDisable() {
    if (gm::Rigidbody* body = rb.Get()) {
        // Speed left over from this flight would otherwise add to the push of the next launch.
        body->velocity = gm::Vec3(0);
        body->angularVelocity = gm::Vec3(0);
    }
}

void BulletAddForce::OnTriggerEnter(gm::Collider& other) {
    // Another contact of the same step can arrive after the shot was switched off; it must not
    // hurt or burst again.
    if (!gameObject()->activeInHierarchy()) return;
    if (other.CompareTag("Ground")) {
        Burst();
        return;
    }
    if (other.CompareTag("Player")) {
        if (IDamageable* receiver = other.GetComponent<IDamageable>()) {
            receiver->TakeHit(static_cast<float>(damage), &other, LaunchPoint());
            CombatUtil::PlaySound(SoundIndex::Hit);
            gameObject()->SetActive(false);
        }
        Burst();
    }
}

void BulletAddForce::Burst() {
    const gm::Vec3 p = transform().position();
    // The effect goes to height 0 whatever the height of the burst: a hit at (3, 1.5, 4) spawns it
    // at (3, 0, 4).
    if (poisonExplo) gm::Instantiate(poisonExplo, gm::Vec3(p.x, 0, p.z), gm::Quat(1, 0, 0, 0));
    gameObject()->SetActive(false);
}

} // namespace gunman
