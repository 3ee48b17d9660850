/*
 * Enabling the spell starts a delayed drop of the meteor model to y = 0, which ends by hiding the
 * warning and shaking the camera. Contact is handled apart from the drop, so the player can be
 * hurt before the landing.
 */
#include "combat/SpellMeteor.h"

#include "base/IDamageable.h"
#include "combat/CombatUtil.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "base/SoundIndex.h"

namespace gunman {

GM_REGISTER_COMPONENT(SpellMeteor)

namespace {
}

void SpellMeteor::Describe(gm::Fields& f) {
    BehaviourController::Describe(f);
    f.Field("damage", damage).Field("tagCheck", tagCheck).Field("dir", dir);
    f.Field("thienThach", thienThach).Field("warningCircle", warningCircle);
}

void SpellMeteor::OnEnable() {
    BehaviourController::OnEnable();
    if (gm::GameObject* meteor = thienThach.Get()) {
        // speed serves as the tween's duration in seconds, so a larger value falls slower: 0.5
        // lands 2.5 s after enabling.
        gm::Tweens::DOMoveY(meteor->transform(), 0, speed)
            .SetDelay(kDropDelay)
            .SetEase(gm::Ease::InExpo)
            .OnComplete([this] {
                if (gm::GameObject* warning = warningCircle.Get()) warning->SetActive(false);
                CombatUtil::ShakeCamera(0.25f, 0.5f, 10, 90, true);
            })
            .SetLink(*this);
    }
    scene().Destroy(gameObject(), kLifetime);
}

void SpellMeteor::OnTriggerEnter(gm::Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (IDamageable* receiver = other.GetComponent<IDamageable>()) {
        receiver->TakeHit(static_cast<float>(damage), &other, LaunchPoint());
        CombatUtil::PlaySound(SoundIndex::Hit);
        // Switched off after a hit so that it cannot hurt again; the destroy scheduled in OnEnable
        // removes it later.
        gameObject()->SetActive(false);
    }
}

} // namespace gunman
