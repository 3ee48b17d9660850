/*
 * Releases a gun's projectiles and plays its flashes and sound. Shot makes straight bullets and
 * ShotAddForce one lobbed shell; both get them from CreateController, fill in this gun's values
 * and finish with PlayShotEffects. Without a factory the effects still play. Neither method looks
 * at fireRate, so the caller has to space the shots.
 */
#include "combat/Gun.h"

#include "base/IPlayer.h"
#include "combat/BulletAddForce.h"
#include "combat/BulletController.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/AudioManager.h"
#include "game/CreateController.h"

namespace gunman {

GM_REGISTER_COMPONENT(Gun)

void Gun::Describe(gm::Fields& f) {
    f.Field("damage", damage).Field("speedBullet", speedBullet).Field("burstCount", burstCount);
    f.Field("fireMode", fireMode).Field("animatorName", animatorName).Field("fireRate", fireRate);
    f.Field("bulletTemplate", bulletTemplate).Field("bulletAddForceTemplate", bulletAddForceTemplate);
    f.Field("muzzleflash", muzzleflash).Field("projectileSpawn", projectileSpawn);
    f.Field("upgradeWeapon", upgradeWeapon).Field("sfx_Shot", sfx_Shot);
}

void Gun::Shot(const std::string& _tag, const Points& _rot, gm::GameObject* target) {
    const size_t n = projectileSpawn.size();
    // With one or two muzzles the bullets are aimed at the target; from three on it is dropped,
    // aim stays null and they keep the headings of their points.
    if (n > kMaxAimedMuzzles) target = nullptr;
    CreateController* factory = CreateController::Instance();
    if (factory) {
        const gm::Transform* aim = target ? &target->transform() : nullptr;
        for (size_t i = 0; i < n; ++i) {
            // The count comes from projectileSpawn but the place from _rot: with 3 muzzles and 2
            // points, the first two bullets fly and i = 2 only logs a warning.
            gm::GameObject* point = i < _rot.size() ? _rot[i].Get() : nullptr;
            if (!point) {
                gm::Log::Warningf("{}: attack point {} is missing", gameObject()->name, i);
                continue;
            }
            BulletController* bullet = factory->CreateBullet<BulletController>(bulletTemplate, point->transform(), aim);
            if (!bullet) continue;
            // Bullets are pooled and may still hold another gun's values, so all three are written
            // at every shot.
            bullet->damage = damage;
            bullet->speed = speedBullet;
            bullet->tagCheck = _tag;
        }
    }
    PlayShotEffects();
}

void Gun::ShotAddForce() {
    gm::GameObject* muzzle = projectileSpawn.empty() ? nullptr : projectileSpawn[0].Get();
    CreateController* factory = CreateController::Instance();
    if (muzzle && factory) {
        if (BulletAddForce* shell = factory->CreateBulletAddForce<BulletAddForce>(bulletAddForceTemplate, muzzle->transform())) {
            shell->damage = damage;
            if (IPlayer* player = IPlayer::Find()) {
                // Measured from the gun's own transform, while the shell starts at the muzzle.
                const gm::Vec3 from = transform().position();
                const gm::Vec3 to = player->Position();
                const float d = glm::length(to - from);
                // The distance enters the sideways push twice and the lift once, so far shots fly
                // flatter. A player 10 units away along x at the same height gives a scale of 13
                // and a push of (130, 247, 0); at 20 units the scale is 26 and the push (520, 494,
                // 0).
                const gm::Vec3 push = gm::Vec3(to.x - from.x, kLobLift, to.z - from.z) * (d * kLobScale);
                if (gm::Rigidbody* body = shell->body()) body->AddForce(push, gm::ForceMode::Force);
            }
        }
    }
    PlayShotEffects();
}

void Gun::PlayShotEffects() {
    for (auto& flash : muzzleflash)
        if (gm::ParticleSystem* fx = flash.Get()) fx->Play();
    // A gun with no clip ends here, after its flashes have been started.
    if (!sfx_Shot) return;
    if (AudioManager* audio = AudioManager::Instance())
        if (gm::AudioSource* source = audio->sfxSource.Get()) source->PlayOneShot(sfx_Shot);
}

} // namespace gunman
