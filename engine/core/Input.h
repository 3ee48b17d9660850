#pragma once
// Keys as the game sees them: GetKeyDown(key) holds during the one frame after the key went down.
// The platform layer reports presses as they come (PressKey); each frame's input step makes the
// presses since the last frame that frame's key-downs.
//
// A component may claim a key while it is active (a popup claims Space to close itself), so the
// platform layer does not also use that key for its own purpose (the stick's flick).
//
// The arrows (WASD, the pad's d-pad and stick as well) move the focus of an open panel; Return (the
// pad's A) presses, Escape (the pad's B) goes back; Pause is P or the pad's Start. Whoever acts on a
// key-down may consume it, so nothing later in the frame acts on it again.
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"

namespace gm {

class Component;

enum class KeyCode : int32_t { None, Space, Escape, Return, Backspace, Up, Down, Left, Right, Pause };

// What the player last used: hints and the focus follow it.
enum class InputDevice : int32_t { Pointer, Keyboard, Pad };

class Input {
public:
    static bool GetKeyDown(KeyCode key);
    // The platform layer: the key went down (repeats of a held key are not presses).
    static void PressKey(KeyCode key);
    // The frame's input step: the presses since the last one become this frame's key-downs.
    static void BeginFrame();
    // This frame's key-down is used up: GetKeyDown reports it no more.
    static void Consume(KeyCode key);

    static InputDevice lastDevice() { return lastDevice_; }
    static void SetLastDevice(InputDevice device) { lastDevice_ = device; }

    static void Claim(KeyCode key, Component& owner);
    static void Release(KeyCode key, const Component& owner);
    // A live, active owner holds a claim on the key.
    static bool Claimed(KeyCode key);

    // Forgets presses and claims (a fresh test, a new run).
    static void Reset();

private:
    struct KeyClaim {
        KeyCode key;
        Ref<Component> owner;
    };
    static inline std::vector<KeyCode> pending_;
    static inline std::vector<KeyCode> down_;
    static inline std::vector<KeyClaim> claims_;
    static inline InputDevice lastDevice_ = InputDevice::Pointer;
};

} // namespace gm
