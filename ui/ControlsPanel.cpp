/*
 * Rebinds keyboard and pad controls from rows of buttons. A click on a row records the waiting
 * action and starts a capture in gm::Bindings; Update polls for the captured input, then stores
 * it, refuses it or gives up, and redraws the captions. The pending row lives in waiting_, which
 * Show reads to pick the "..." caption, so it has to be set or cleared before Show runs.
 */
#include "ui/ControlsPanel.h"

#include <algorithm>
#include <cctype>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/LanguageTexts.h"

namespace gunman {

GM_REGISTER_COMPONENT(ControlsPanel)

namespace {

// Maps a pad row to its action: row 0 is Dash, row 1 is Pause. The keyboard rows need no table, as
// their index is cast to the action.
constexpr gm::BindAction kPadActions[] = {gm::BindAction::Dash, gm::BindAction::Pause};

std::string Upper(std::string s) {
    // The unsigned char parameter matters: std::toupper is undefined for negative values other
    // than EOF, which bytes above 127 become where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

std::string Localised(const std::string& key, const std::string& fallback) {
    return LanguageTexts::Instance().getStringWithKey(key, StateCapText::AllCap, fallback);
}

gm::Text* CaptionOf(const gm::Ref<gm::Button>& button) {
    gm::Button* b = button.Get();
    return b ? b->GetComponentInChildren<gm::Text>() : nullptr;
}

} // namespace

void ControlsPanel::Describe(gm::Fields& f) {
    f.Field("keyButtons", keyButtons).Field("padButtons", padButtons);
    f.Field("btnReset", btnReset).Field("btnBack", btnBack).Field("txtMessage", txtMessage);
}

void ControlsPanel::Awake() {
    // The double limit lets the list and the actions differ in length: surplus buttons get no
    // handler, and a short list is no error.
    for (size_t i = 0; i < keyButtons.size() && i < gm::kBindActions; ++i)
        if (gm::Button* b = keyButtons[i].Get())
            b->onClick.Add(this, [this, i] { Wait(gm::BindDevice::Keyboard, static_cast<gm::BindAction>(i)); });
    for (size_t i = 0; i < padButtons.size() && i < std::size(kPadActions); ++i)
        if (gm::Button* b = padButtons[i].Get())
            b->onClick.Add(this, [this, i] { Wait(gm::BindDevice::Pad, kPadActions[i]); });
    if (gm::Button* b = btnReset.Get())
        b->onClick.Add(this, [this] {
            gm::Bindings::ResetToDefaults();
            Show();
            Say(Localised("controls_reset", "THE DEFAULT CONTROLS ARE BACK"));
        });
    if (gm::Button* b = btnBack.Get()) b->onClick.Add(this, [this] { gameObject()->SetActive(false); });
}

void ControlsPanel::OnEnable() {
    waiting_.reset();
    Say("");
    Show();
}

void ControlsPanel::OnDisable() {
    waiting_.reset();
    gm::Bindings::CancelCapture();
}

void ControlsPanel::Wait(gm::BindDevice device, gm::BindAction action) {
    // A click on another row while one is waiting replaces it, and the capture begins again for
    // the new row.
    waiting_ = Waiting{device, action};
    gm::Bindings::BeginCapture();
    Show();
    Say(device == gm::BindDevice::Keyboard ? Localised("press_key", "PRESS A KEY (ESCAPE: KEEP IT)")
                                           : Localised("press_button", "PRESS A PAD BUTTON (B: KEEP IT)"));
}

void ControlsPanel::Update() {
    if (!waiting_) return;
    const auto captured = gm::Bindings::TakeCaptured();
    if (!captured) return;
    // Copied before the reset, because the checks below still need the row's device and action.
    const Waiting w = *waiting_;
    waiting_.reset();
    // Tested before the device check, so the pad's b also cancels a waiting keyboard row instead
    // of bringing up the wrong-device line. Neither input can be bound through this panel.
    const bool giveUp = captured->name == "Escape" || (captured->device == gm::BindDevice::Pad && captured->name == "b");
    if (giveUp) {
        Say("");
    } else if (captured->device != w.device) {
        Say(w.device == gm::BindDevice::Keyboard ? Localised("want_key", "THAT IS THE PAD: PRESS A KEY")
                                                 : Localised("want_button", "THAT IS A KEY: PRESS A PAD BUTTON"));
    } else if (std::string refusal; !gm::Bindings::Set(w.device, w.action, captured->name, refusal)) {
        // The reason comes back from Set through its last argument and is shown in capitals, like
        // the captions.
        Say(Upper(refusal));
    } else {
        Say("");
    }
    // Needed on every outcome, since the waiting row reads "..." until its caption is written
    // again.
    Show();
}

void ControlsPanel::Show() {
    for (size_t i = 0; i < keyButtons.size() && i < gm::kBindActions; ++i)
        if (gm::Text* t = CaptionOf(keyButtons[i])) {
            const auto action = static_cast<gm::BindAction>(i);
            const bool asked = waiting_ && waiting_->device == gm::BindDevice::Keyboard && waiting_->action == action;
            t->text = asked ? "..." : Upper(gm::Bindings::Key(action));
        }
    for (size_t i = 0; i < padButtons.size() && i < std::size(kPadActions); ++i)
        if (gm::Text* t = CaptionOf(padButtons[i])) {
            const bool asked = waiting_ && waiting_->device == gm::BindDevice::Pad && waiting_->action == kPadActions[i];
            t->text = asked ? "..." : Upper(gm::Bindings::PadButton(kPadActions[i]));
        }
}

void ControlsPanel::Say(const std::string& line) {
    if (gm::Text* t = txtMessage.Get()) t->text = line;
}

} // namespace gunman
