/*
 * Keeps a particle effect at a set offset from the player and turned to the player's heading,
 * while animation events switch its emission over distance. That rate starts at zero, so moving
 * lays no trail by distance until an event raises it.
 */
#include "characters/DashFx.h"

#include <cmath>

#include "engine/anim/AnimationEvents.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/fx/ParticleSystem.h"

namespace gunman {

GM_REGISTER_COMPONENT(DashFx)
GM_ANIMATION_EVENT(DashFx, PlayFx)
GM_ANIMATION_EVENT(DashFx, ResetFx)
GM_ANIMATION_EVENT(DashFx, SetEmitter)

void DashFx::Describe(gm::Fields& f) { f.Field("player", player).Field("offset", offset).Field("fx", fx); }

void DashFx::Start() { SetEmitter(0); }

void DashFx::SetEmitter(float num) {
    if (gm::ParticleSystem* system = fx.Get()) system->emission.rateOverDistance = num;
}

void DashFx::Update() {
    gm::GameObject* target = player.Get();
    if (!target) return;
    gm::Transform& followed = target->transform();
    transform().SetPosition(followed.position() + offset);
    const gm::Vec3 forward = followed.forward();
    // atan2(x, z) measures yaw from +Z, so a forward of (1, 0, 0) gives 90 degrees. The player's
    // pitch is dropped and the effect stays level.
    const float yaw = std::atan2(forward.x, forward.z) * gm::math::Rad2Deg;
    transform().SetRotation(gm::math::Euler(0, yaw, 0));
}

} // namespace gunman
