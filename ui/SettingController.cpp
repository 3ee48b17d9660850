/*
 * Shows the saved settings when the panel wakes and saves each one again as the player changes it.
 * Sound and vibration keep their state in a field, which is read back from their setting after
 * each flip; the fullscreen and shake rows keep none and ask SavedSetting on every click. Awake
 * fills the rows and adds all the handlers. Rows the scene leaves out are skipped, so a panel may
 * carry only some of them.
 */
#include "ui/SettingController.h"

#include <algorithm>
#include <iterator>

#include "base/SavedSetting.h"
#include "base/SoundSetting.h"
#include "base/VibrationSetting.h"
#include "engine/audio/AudioListener.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/core/WindowMode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/LanguageTexts.h"

namespace gunman {

GM_REGISTER_COMPONENT(SettingController)

void SettingController::Describe(gm::Fields& f) {
    f.Field("btnOnVibration", btnOnVibration).Field("btnOffVibration", btnOffVibration);
    f.Field("btnOnSound", btnOnSound).Field("btnOffSound", btnOffSound).Field("btnClosePopup", btnClosePopup);
    f.Field("isPlaySound", isPlaySound).Field("isOnVibration", isOnVibration);
    f.Field("sliderMusic", sliderMusic).Field("sliderEffects", sliderEffects);
    f.Field("btnOnFullscreen", btnOnFullscreen).Field("btnOffFullscreen", btnOffFullscreen);
    f.Field("btnOnShake", btnOnShake).Field("btnOffShake", btnOffShake);
    f.Field("btnLanguage", btnLanguage).Field("txtLanguage", txtLanguage);
    f.Field("btnControls", btnControls).Field("panelControls", panelControls);
}

// Wires the panel once. Filling the rows here also gives isPlaySound and isOnVibration their saved
// values, which SetSound and SetVibration need because they flip the field.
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

    // Both volume rows differ only in slider, key and setter, so one loop serves them. The table
    // lives just for this call and its members are references.
    const struct {
        const gm::Ref<gm::Slider>& slider;
        const std::string& key;
        void (*apply)(float);
    } levels[] = {{sliderMusic, SoundSetting::MUSIC_VOLUME, &gm::AudioListener::SetMusicVolume},
                  {sliderEffects, SoundSetting::EFFECTS_VOLUME, &gm::AudioListener::SetEffectsVolume}};
    for (const auto& l : levels) {
        gm::Slider* slider = l.slider.Get();
        if (!slider) continue;
        // Set without notifying, so that showing the saved level is not taken for a change by the
        // player. With nothing saved the slider stands at 1. Only the slider is set here; the
        // listener's volume changes when the slider is moved.
        slider->SetValueWithoutNotify(SavedSetting::Level(l.key, 1));
        // The key is copied into the handler, since the handler outlives the table.
        slider->onValueChanged.Add(this, [key = l.key, apply = l.apply](float v) {
            SavedSetting::SetLevel(key, v);
            apply(v);
        });
    }
    // Fullscreen starts off and is applied on each flip. The shake row below starts on and has no
    // function to call: its flip is only saved and shown.
    WireSwitch(btnOnFullscreen, btnOffFullscreen, SavedSetting::FULLSCREEN, false, &gm::WindowMode::SetFullscreen);
    WireSwitch(btnOnShake, btnOffShake, SavedSetting::SCREEN_SHAKE, true, nullptr);
    if (gm::Button* b = btnLanguage.Get()) b->onClick.Add(this, [this] { NextLanguage(); });
    if (gm::Button* b = btnControls.Get())
        b->onClick.Add(this, [this] {
            if (gm::GameObject* controls = panelControls.Get()) controls->SetActive(true);
        });
    ShowLanguage();
}

void SettingController::WireSwitch(const gm::Ref<gm::GameObject>& on, const gm::Ref<gm::GameObject>& off, const std::string& key,
                                   bool defaultOn, void (*apply)(bool)) {
    // The default given here must be the one the handler uses. For the unsaved shake row the face
    // shows on and the first click saves off; with two different defaults that click could save
    // what is already shown.
    SetObj(SavedSetting::Switch(key, defaultOn), on, off);
    for (const auto* face : {&on, &off})
        if (gm::GameObject* o = face->Get())
            if (auto* b = o->GetComponent<gm::Button>())
                b->onClick.Add(this, [on, off, key, defaultOn, apply] {
                    // The saved value is read at each click, so a change made elsewhere since the
                    // panel woke is flipped correctly.
                    const bool value = !SavedSetting::Switch(key, defaultOn);
                    SavedSetting::SetSwitch(key, value);
                    SetObj(value, on, off);
                    if (apply) apply(value);
                });
}

void SettingController::NextLanguage() {
    const auto& all = SavedSetting::kLanguages;
    const auto now = std::find(std::begin(all), std::end(all), SavedSetting::Language());
    // A saved language that is not in the list restarts at entry 0. Otherwise the next entry is
    // taken and the remainder closes the circle: of three entries, position 2 gives (2 + 1) % 3 =
    // 0.
    const size_t next = now == std::end(all) ? 0 : (now - std::begin(all) + 1) % std::size(all);
    gm::PlayerPrefs::SetString(SavedSetting::LANGUAGE, all[next]);
    // The texts are loaded again before the row is drawn, because the system entry's label comes
    // from them.
    LanguageTexts::Instance().reInitRes();
    ShowLanguage();
}

// English and Vietnamese are named in their own language whatever is chosen, so a player can find
// the way back. Any other value gets the translated label for the system's language.
void SettingController::ShowLanguage() {
    gm::Text* text = txtLanguage.Get();
    if (!text) return;
    const std::string now = SavedSetting::Language();
    if (now == "en") text->text = "ENGLISH";
    else if (now == "vi") text->text = "TIẾNG VIỆT";
    else text->text = LanguageTexts::Instance().getStringWithKey("language_system", StateCapText::AllCap, "SYSTEM");
}

// Runs at wake and again after each flip. The field takes what SoundSetting::Apply returns, so the
// face follows the setting and not the click.
void SettingController::SetSoundStartGame(const gm::Ref<gm::GameObject>& objOn, const gm::Ref<gm::GameObject>& objOff) {
    isPlaySound = SoundSetting::Apply();
    SetObj(isPlaySound, objOn, objOff);
}

void SettingController::SetVibrationStartGame(const gm::Ref<gm::GameObject>& objOn, const gm::Ref<gm::GameObject>& objOff) {
    isOnVibration = VibrationSetting::On();
    SetObj(isOnVibration, objOn, objOff);
}

// Shows one face and hides the other, so the two must be separate objects. An unset face is
// skipped.
void SettingController::SetObj(bool isPlay, const gm::Ref<gm::GameObject>& objOn, const gm::Ref<gm::GameObject>& objOff) {
    if (gm::GameObject* on = objOn.Get()) on->SetActive(isPlay);
    if (gm::GameObject* off = objOff.Get()) off->SetActive(!isPlay);
}

// The new value is saved before SetSoundStartGame runs, because that call overwrites isPlaySound
// with the setting's answer. From on, the field turns false and 0 is both set as the volume and
// saved.
void SettingController::SetSound() {
    isPlaySound = !isPlaySound;
    const int volume = isPlaySound ? 1 : 0;
    gm::AudioListener::SetVolume(static_cast<float>(volume));
    gm::PlayerPrefs::SetInt(SoundSetting::SOUND, volume);
    SetSoundStartGame(btnOnSound, btnOffSound);
}

// The field is not flipped here: the opposite is handed to VibrationSetting, and the call below
// reads it back into isOnVibration and the faces.
void SettingController::SetVibration() {
    VibrationSetting::Set(!isOnVibration);
    SetVibrationStartGame(btnOnVibration, btnOffVibration);
}

} // namespace gunman
