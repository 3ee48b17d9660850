/*
 * Registers both firing-window components and exposes Shot and EndShot of each to animation
 * events, which open and close the window.
 */
#include "combat/WeaponEventAnim.h"

#include "combat/WeaponEventAnimPoison.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/content/ComponentRegistry.h"

namespace gunman {

GM_REGISTER_COMPONENT(WeaponEventAnim)
GM_REGISTER_COMPONENT(WeaponEventAnimPoison)
GM_ANIMATION_EVENT(WeaponEventAnim, Shot)
GM_ANIMATION_EVENT(WeaponEventAnim, EndShot)
GM_ANIMATION_EVENT(WeaponEventAnimPoison, Shot)
GM_ANIMATION_EVENT(WeaponEventAnimPoison, EndShot)

} // namespace gunman
