/*
 * Gives static access to sound, camera shake and game stage. Each call looks its manager or camera
 * up afresh and keeps nothing, so callers need no references and no null checks of their own.
 */
#include "combat/CombatUtil.h"

#include "base/SavedSetting.h"
#include "engine/tween/Tweens.h"
#include "engine/visual/Camera.h"
#include "game/AudioManager.h"
#include "game/GameManager.h"

namespace gunman {

void CombatUtil::PlaySound(int index) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayOneShot(index);
}

void CombatUtil::PlayMusic(int index) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayMusic(index);
}

void CombatUtil::ShakeCamera(float duration, float strength, int vibrato, float randomness, bool fadeOut) {
    // The setting is read at each call, so switching it off stops the next shake, not one already
    // running.
    if (!SavedSetting::Switch(SavedSetting::SCREEN_SHAKE, true)) return;
    if (gm::Camera* cam = gm::Camera::main())
        gm::Tweens::DOShakePosition(cam->transform(), duration, strength, vibrato, randomness, false, fadeOut);
}

GameStage CombatUtil::Stage() {
    GameManager* manager = GameManager::Instance();
    // Without a manager SetStage is dropped as well, so a stage set there still reads back as
    // Start.
    return manager ? manager->gameStage : GameStage::Start;
}

void CombatUtil::SetStage(GameStage stage) {
    if (GameManager* manager = GameManager::Instance()) manager->gameStage = stage;
}

} // namespace gunman
