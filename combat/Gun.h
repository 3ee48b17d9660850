#pragma once
// A gun on a weapon model: how many projectiles a shot releases, from where, how fast and how hard,
// with its flashes and sound. The holder keeps the cadence and calls Shot.
#include <string>
#include <vector>

#include "combat/GunMode.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace gm {
class ParticleSystem;
}

namespace gunman {

class Gun : public gm::Component {
public:
    using Points = std::vector<gm::Ref<gm::GameObject>>;

    int damage = 0;
    float speedBullet = 0;
    int burstCount = 0;
    FireMode fireMode = FireMode::Auto;
    std::string animatorName;
    float fireRate = 0.1f;
    gm::PrefabRef bulletTemplate;
    gm::PrefabRef bulletAddForceTemplate;
    std::vector<gm::Ref<gm::ParticleSystem>> muzzleflash;
    Points projectileSpawn;
    gm::Ref<gm::GameObject> upgradeWeapon;
    gm::AudioClipPtr sfx_Shot;

    // Guns with more muzzle points than this spread along the points' headings instead of aiming.
    static constexpr size_t kMaxAimedMuzzles = 2;
    // The lobbed shot's push: (dx, kLobLift, dz) scaled by the distance × kLobScale.
    static constexpr float kLobLift = 19;
    static constexpr float kLobScale = 1.3f;

    // One straight projectile per muzzle point of this gun, placed at the matching point of _rot.
    void Shot(const std::string& _tag, const Points& _rot, gm::GameObject* target);
    // A lobbed projectile at the player from muzzle point 0.
    void ShotAddForce();

    void Describe(gm::Fields& f) override;

private:
    void PlayShotEffects();
};

} // namespace gunman
