/*
 * Drives a bomb forward every frame while its rigidbody carries the bounces. Update ends it
 * outside the arena and OnTriggerEnter ends it on contacts, both through DestroyBomb. The
 * exploded_ flag is shared by all three, so a bomb leaves one blast however many ends it meets.
 */
#include "combat/BulletBomb.h"

#include "base/IDamageable.h"
#include "combat/CombatUtil.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "base/SoundIndex.h"

namespace gunman {

GM_REGISTER_COMPONENT(BulletBomb)

namespace {
}

void BulletBomb::Describe(gm::Fields& f) {
    BehaviourController::Describe(f);
    f.Field("damage", damage).Field("tagCheck", tagCheck).Field("dir", dir).Field("bounceTime", bounceTime);
    f.Field("bombExplotion", bombExplotion);
}

void BulletBomb::Awake() { rb = GetComponent<gm::Rigidbody>(); }

float BulletBomb::BounceForce(int bounceTime) {
    switch (bounceTime) {
    case 1:
    case 2: return 1000;
    case 3: return 1400;
    default: return 800;
    }
}

void BulletBomb::Update() {
    if (exploded_) return;
    Move(gm::Vec3(0, 0, 1));
    if (OutOfArena()) DestroyBomb();
}

void BulletBomb::OnTriggerEnter(gm::Collider& other) {
    if (exploded_) return;
    if (other.CompareTag("Ground")) {
        // With the default of 2, the first ground contact pushes with 1000 and leaves 1, the
        // second pushes with 1000 and leaves 0, and the third explodes. The force is picked before
        // the count drops.
        if (bounceTime < 1) {
            DestroyBomb();
            return;
        }
        if (gm::Rigidbody* body = rb.Get()) body->AddForce(gm::Vec3(0, BounceForce(bounceTime), 0));
        --bounceTime;
    } else if (other.CompareTag("Block")) {
        DestroyBomb();
    } else if (other.CompareTag("Player")) {
        // The receiver is looked for on the touched object itself, not on its parents; without one
        // the bomb flies on.
        if (IDamageable* receiver = other.GetComponent<IDamageable>()) {
            receiver->TakeHit(static_cast<float>(damage), &other, LaunchPoint());
            CombatUtil::PlaySound(SoundIndex::Hit);
            DestroyBomb();
        }
    }
}

// Every end of a bomb leaves its blast on the floor below where it was.
void BulletBomb::DestroyBomb() {
    if (exploded_) return;
    // Set before the blast is spawned and removal is asked for, so an update or contact that still
    // arrives does nothing.
    exploded_ = true;
    const gm::Vec3 p = transform().position();
    // Only x and z follow the bomb; one that ends 5 units up still leaves its blast at height 0.2.
    if (bombExplotion) gm::Instantiate(bombExplotion, gm::Vec3(p.x, kBlastHeight, p.z), gm::Quat(1, 0, 0, 0));
    scene().Destroy(gameObject());
}

} // namespace gunman
