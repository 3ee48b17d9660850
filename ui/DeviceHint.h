#pragma once
// The start hint in the words of the device last used: the drag for a finger or the mouse, the keys
// for the keyboard, the buttons for a pad. Writes the LocalisedText on its node.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Input.h"

namespace gunman {

class DeviceHint : public gm::Component {
public:
    std::string keyPointer = "drag_hint";
    std::string keyKeyboard = "hint_keys";
    std::string keyPad = "hint_pad";

    void Start() override { Show(); }
    void Update() override;

    void Describe(gm::Fields& f) override;

private:
    void Show();
    gm::InputDevice shown_ = gm::InputDevice::Pointer;
};

} // namespace gunman
