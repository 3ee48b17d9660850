/*
 * Carries the pivot along its own negative x each frame while the inherited tween does the
 * spinning, and returns it to its recorded start on contact.
 */
#include "combat/Spikers.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

namespace gunman {

GM_REGISTER_COMPONENT(Spikers)

void Spikers::Describe(gm::Fields& f) {
    SelfSpinner::Describe(f);
    f.Field("posSpikes", posSpikes).Field("pivotTransform", pivotTransform).Field("bonusRandomSpeed", bonusRandomSpeed);
}

void Spikers::Start() {
    // Taken before the first Update moves the pivot, and used by OnTriggerEnter as the place to
    // return to.
    if (gm::GameObject* pivot = pivotTransform.Get()) posSpikes = pivot->transform().position();
    // Drawn once per roller: speed 4 with a bonus of 2 gives 4 to 6.
    speed += gm::Random::Range(0.0f, bonusRandomSpeed);
    SelfSpinner::Start();
}

void Spikers::Update() {
    if (gm::GameObject* pivot = pivotTransform.Get())
        pivot->transform().Translate(gm::Vec3(-speed * gm::Time::deltaTime(), 0, 0), false);
}

void Spikers::OnTriggerEnter(gm::Collider& other) {
    if (!other.CompareTag("Block") && !other.CompareTag("Player") && !other.CompareTag("Enemy")) return;
    gameObject()->SetActive(false);
    if (gm::GameObject* pivot = pivotTransform.Get()) pivot->transform().SetPosition(posSpikes);
    gameObject()->SetActive(true);
}

} // namespace gunman
