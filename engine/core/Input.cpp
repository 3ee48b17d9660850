#include "engine/core/Input.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/Component.h"

namespace gm {

bool Input::GetKeyDown(KeyCode key) { return std::find(down_.begin(), down_.end(), key) != down_.end(); }

void Input::PressKey(KeyCode key) {
    if (key != KeyCode::None) pending_.push_back(key);
}

void Input::BeginFrame() {
    // The presses become key-downs in the order they came, up to a second press of one key or an
    // arrow after a key that presses (Return, Space, Escape, Pause); the rest wait for the next
    // frame. At a low frame rate several presses land between two frames, and taken together a
    // repeated arrow would count once and a press could act before the moves typed ahead of it.
    auto isArrow = [](KeyCode k) { return k == KeyCode::Up || k == KeyCode::Down || k == KeyCode::Left || k == KeyCode::Right; };
    down_.clear();
    size_t taken = 0;
    bool pressed = false;
    for (; taken < pending_.size(); ++taken) {
        const KeyCode key = pending_[taken];
        if (std::find(down_.begin(), down_.end(), key) != down_.end() || (pressed && isArrow(key))) break;
        down_.push_back(key);
        pressed = pressed || !isArrow(key);
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(taken));
}

void Input::Consume(KeyCode key) { std::erase(down_, key); }

void Input::Claim(KeyCode key, Component& owner) {
    for (const KeyClaim& c : claims_)
        if (c.key == key && c.owner == &owner) return;
    claims_.push_back({key, Ref<Component>(&owner)});
}

void Input::Release(KeyCode key, const Component& owner) {
    std::erase_if(claims_, [&](const KeyClaim& c) { return c.key == key && c.owner.Get() == &owner; });
}

// Claims of destroyed owners are dropped here; a disabled owner keeps its claim, which counts
// again once it is enabled.
bool Input::Claimed(KeyCode key) {
    std::erase_if(claims_, [](const KeyClaim& c) { return !c.owner; });
    for (const KeyClaim& c : claims_)
        if (c.key == key && c.owner->isActiveAndEnabled()) return true;
    return false;
}

void Input::Reset() {
    pending_.clear();
    down_.clear();
    claims_.clear();
    lastDevice_ = InputDevice::Pointer;
}

} // namespace gm
