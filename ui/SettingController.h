#pragma once
// The settings panel: sound on or off (saved under "Sound", 1 on, 0 off; it sets the global volume)
// and the vibration switch (saved under "Vibration"; it rumbles the pad on a hit and a death), the
// music's and effects' volumes, fullscreen, the screen's shake and the language (SavedSetting.h).
// Every row is saved as it changes and read again when the panel wakes.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace gm {
class Button;
class Slider;
class Text;
} // namespace gm

namespace gunman {

class SettingController : public gm::Component {
public:
    gm::Ref<gm::GameObject> btnOnVibration;
    gm::Ref<gm::GameObject> btnOffVibration;
    gm::Ref<gm::GameObject> btnOnSound;
    gm::Ref<gm::GameObject> btnOffSound;
    gm::Ref<gm::Button> btnClosePopup;
    gm::Ref<gm::Slider> sliderMusic;
    gm::Ref<gm::Slider> sliderEffects;
    gm::Ref<gm::GameObject> btnOnFullscreen;
    gm::Ref<gm::GameObject> btnOffFullscreen;
    gm::Ref<gm::GameObject> btnOnShake;
    gm::Ref<gm::GameObject> btnOffShake;
    gm::Ref<gm::Button> btnLanguage;
    gm::Ref<gm::Text> txtLanguage;
    gm::Ref<gm::Button> btnControls;
    gm::Ref<gm::GameObject> panelControls;  // over this panel, inside it
    bool isPlaySound = true;
    bool isOnVibration = true;

    void Awake() override;

    void SetSoundStartGame(const gm::Ref<gm::GameObject>& objOn, const gm::Ref<gm::GameObject>& objOff);
    void SetVibrationStartGame(const gm::Ref<gm::GameObject>& objOn, const gm::Ref<gm::GameObject>& objOff);
    static void SetObj(bool isPlay, const gm::Ref<gm::GameObject>& objOn, const gm::Ref<gm::GameObject>& objOff);
    void SetSound();
    void SetVibration();
    // The next language: the system's, English, Vietnamese, and round again.
    void NextLanguage();

    void Describe(gm::Fields& f) override;

private:
    // An on/off row saved under key: either face flips it.
    void WireSwitch(const gm::Ref<gm::GameObject>& on, const gm::Ref<gm::GameObject>& off, const std::string& key,
                    bool defaultOn, void (*apply)(bool));
    void ShowLanguage();
};

} // namespace gunman
