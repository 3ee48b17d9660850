#include "ui/SettingController.h"

#include "base/SoundSetting.h"
#include "base/VibrationSetting.h"
#include "engine/audio/AudioListener.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"

GM_REGISTER_COMPONENT(SettingController)

void SettingController::Describe(gm::Fields& f) {
    f.Field("btnOnVibration", btnOnVibration).Field("btnOffVibration", btnOffVibration);
    f.Field("btnOnSound", btnOnSound).Field("btnOffSound", btnOffSound).Field("btnClosePopup", btnClosePopup);
    f.Field("isPlaySound", isPlaySound).Field("isOnVibration", isOnVibration);
}

void SettingController::Awake() {
    if (gm::Button* close = btnClosePopup.Get()) close->onClick.Add(this, [this] { gameObject()->SetActive(false); });
    // Either face of a switch flips it.
    for (const auto* face : {&btnOnSound, &btnOffSound})
        if (gm::GameObject* o = face->Get())
            if (auto* b = o->GetComponent<gm::Button>()) b->onClick.Add(this, [this] { SetSound(); });
    for (const auto* face : {&btnOnVibration, &btnOffVibration})
        if (gm::GameObject* o = face->Get())
            if (auto* b = o->GetComponent<gm::Button>()) b->onClick.Add(this, [this] { SetVibration(); });
    SetSoundStartGame(btnOnSound, btnOffSound);
    SetVibrationStartGame(btnOnVibration, btnOffVibration);
}

void SettingController::SetSoundStartGame(const gm::Ref<gm::GameObject>& objOn, const gm::Ref<gm::GameObject>& objOff) {
    isPlaySound = SoundSetting::Apply();
    SetObj(isPlaySound, objOn, objOff);
}

void SettingController::SetVibrationStartGame(const gm::Ref<gm::GameObject>& objOn, const gm::Ref<gm::GameObject>& objOff) {
    isOnVibration = VibrationSetting::On();
    SetObj(isOnVibration, objOn, objOff);
}

void SettingController::SetObj(bool isPlay, const gm::Ref<gm::GameObject>& objOn, const gm::Ref<gm::GameObject>& objOff) {
    if (gm::GameObject* on = objOn.Get()) on->SetActive(isPlay);
    if (gm::GameObject* off = objOff.Get()) off->SetActive(!isPlay);
}

void SettingController::SetSound() {
    isPlaySound = !isPlaySound;
    const int volume = isPlaySound ? 1 : 0;
    gm::AudioListener::SetVolume(static_cast<float>(volume));
    gm::PlayerPrefs::SetInt(SoundSetting::SOUND, volume);
    SetSoundStartGame(btnOnSound, btnOffSound);
}

void SettingController::SetVibration() {
    VibrationSetting::Set(!isOnVibration);
    SetVibrationStartGame(btnOnVibration, btnOffVibration);
}
