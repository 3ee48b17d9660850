#include "engine/core/Input.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace gm {

bool Input::GetKeyDown(KeyCode key) { return std::find(down_.begin(), down_.end(), key) != down_.end(); }

void Input::PressKey(KeyCode key) {
    if (key != KeyCode::None) pending_.push_back(key);
}

void Input::BeginFrame() {
    down_.swap(pending_);
    pending_.clear();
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
