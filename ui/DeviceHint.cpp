/*
 * Polls the last used device each frame and rewrites the text only when it changes. Start writes
 * without that comparison: shown_ begins as Pointer, so a pointer user would otherwise never get
 * the first text.
 */
#include "ui/DeviceHint.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "ui/LocalisedText.h"

namespace gunman {

GM_REGISTER_COMPONENT(DeviceHint)

void DeviceHint::Describe(gm::Fields& f) {
    f.Field("keyPointer", keyPointer).Field("keyKeyboard", keyKeyboard).Field("keyPad", keyPad);
}

void DeviceHint::Update() {
    if (gm::Input::lastDevice() != shown_) Show();
}

void DeviceHint::Show() {
    shown_ = gm::Input::lastDevice();
    auto* text = GetComponent<LocalisedText>();
    if (!text) return;
    switch (shown_) {
    case gm::InputDevice::Keyboard: text->setText(keyKeyboard); break;
    case gm::InputDevice::Pad: text->setText(keyPad); break;
    case gm::InputDevice::Pointer: text->setText(keyPointer); break;
    }
}

} // namespace gunman
