#pragma once
// The settings panel: sound on or off (saved under "Sound", 1 on, 0 off; it sets the global volume)
// and the vibration switch (saved under "Vibration"; it rumbles the pad on a hit and a death).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace gm {
class Button;
} // namespace gm

class SettingController : public gm::Component {
public:
    gm::Ref<gm::GameObject> btnOnVibration;
    gm::Ref<gm::GameObject> btnOffVibration;
    gm::Ref<gm::GameObject> btnOnSound;
    gm::Ref<gm::GameObject> btnOffSound;
    gm::Ref<gm::Button> btnClosePopup;
    bool isPlaySound = true;
    bool isOnVibration = true;

    void Awake() override;

    void SetSoundStartGame(const gm::Ref<gm::GameObject>& objOn, const gm::Ref<gm::GameObject>& objOff);
    void SetVibrationStartGame(const gm::Ref<gm::GameObject>& objOn, const gm::Ref<gm::GameObject>& objOff);
    static void SetObj(bool isPlay, const gm::Ref<gm::GameObject>& objOn, const gm::Ref<gm::GameObject>& objOff);
    void SetSound();
    void SetVibration();

    void Describe(gm::Fields& f) override;
};
