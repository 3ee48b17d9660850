/*
 * Turns SDL events into pointer calls on the current EventSystem, key presses on Input and a stick
 * value for the VirtualStick. HandleEvent takes events as they arrive and does nothing without a
 * current EventSystem. Update, once a frame, polls what is held: the pad's stick first steps a
 * panel's focus, then the stick or the movement keys drive the joystick. Both paths share the one
 * open pad, which the rumble callback also uses. Key and button names are compared with the
 * player's bindings.
 */
#include "render/InputRouter.h"

#include "engine/core/Input.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "engine/core/Haptics.h"
#include "engine/platform/Bindings.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "render/Window.h"

namespace gm::render {

namespace {

constexpr float kPadDeadZone = 0.2f;
// How far the pad's stick is pushed before it moves a panel's focus one step.
constexpr float kPadNavigate = 0.6f;

// An open panel takes the keys: then Space and A press its button and are no flick.
bool PanelOpen() {
    const EventSystem* events = EventSystem::current();
    return events && events->TopFocusScope();
}

// Ignores case, so a binding spelled "space" still matches SDL's "Space".
bool Same(const char* a, const std::string& b) { return SDL_strcasecmp(a, b.c_str()) == 0; }

// The fixed keys, then the player's bindings of moving and pausing (Bindings.h).
KeyCode KeyFor(SDL_Keycode key) {
    // The fixed keys are tried first, so they win over a binding: Return stays Return even when it
    // is bound to Up.
    switch (key) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_UP: return KeyCode::Up;
    case SDLK_DOWN: return KeyCode::Down;
    case SDLK_LEFT: return KeyCode::Left;
    case SDLK_RIGHT: return KeyCode::Right;
    default: break;
    }
    // SDL owns this string and may overwrite it at the next SDL_GetKeyName, so it is not kept
    // beyond this call.
    const char* name = SDL_GetKeyName(key);
    const struct {
        BindAction action;
        KeyCode code;
    } bound[] = {{BindAction::Up, KeyCode::Up},       {BindAction::Down, KeyCode::Down}, {BindAction::Left, KeyCode::Left},
                 {BindAction::Right, KeyCode::Right}, {BindAction::Pause, KeyCode::Pause}};
    for (const auto& b : bound)
        if (Same(name, Bindings::Key(b.action))) return b.code;
    return KeyCode::None;
}

// The keyboard state is indexed by physical key, so a bound name goes through its keycode to a
// scancode. An unknown name ends at scancode 0, still a valid index.
SDL_Scancode ScancodeOf(BindAction action) { return SDL_GetScancodeFromKey(SDL_GetKeyFromName(Bindings::Key(action).c_str())); }

KeyCode KeyFor(SDL_GameControllerButton button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return KeyCode::Return;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::Escape;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::Right;
    default: return KeyCode::None;
    }
}

} // namespace

InputRouter::InputRouter(Window& window) : window_(&window) {
    // The game's pulses (a hit, a death) on the pad, when it can rumble.
    Haptics::SetPlayer([this](float strength, int milliseconds) {
        // Checked at each pulse rather than once, because pads come and go after construction.
        if (!pad_ || !SDL_GameControllerHasRumble(pad_)) return;
        // Clamped before the cast, as a value outside 16 bits would not convert: 0.5 gives 32767,
        // 2.0 gives 65535.
        const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xffff);
        SDL_GameControllerRumble(pad_, level, level, static_cast<Uint32>(std::max(0, milliseconds)));
    });
}

InputRouter::~InputRouter() {
    // The callback holds this, so it goes before the pad closes and the object dies.
    Haptics::SetPlayer(nullptr);
    if (pad_) SDL_GameControllerClose(pad_);
}

// Example: with a 400x300 window and an 800x600 screen, (100, 50) becomes (200, 500). The floor of
// 1 avoids dividing by zero.
Vec2 InputRouter::ToScreen(float x, float y) const {
    int w = 1, h = 1;
    window_->WindowSize(w, h);
    // Window points from the top-left to screen pixels from the bottom-left.
    return {x * Screen::width() / std::max(1, w), (h - y) * Screen::height() / std::max(1, h)};
}

// mouseFree stops new mouse presses and keys only. Moves and releases still pass, so a drag begun
// before the overlay took the mouse can end.
void InputRouter::HandleEvent(const SDL_Event& e, bool mouseFree) {
    EventSystem* events = EventSystem::current();
    if (!events) return;
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        // SDL also reports touches as mouse events under this id. The finger cases handle them, so
        // here they would count twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseFree) break;
        mouseDown_ = true;
        Input::SetLastDevice(InputDevice::Pointer);
        events->PointerDown(0, ToScreen(e.button.x, e.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
        events->PointerMove(0, ToScreen(e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        // Without an accepted press there is no release, which keeps PointerDown and PointerUp
        // paired.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        mouseDown_ = false;
        events->PointerUp(0, ToScreen(e.button.x, e.button.y));
        break;
    case SDL_FINGERDOWN: {
        // Finds the lowest free pointer id. The map is ordered by finger, not by pointer, so it is
        // scanned again after each bump: with 1 and 3 taken, the new finger gets 2.
        int id = 1;
        for (bool taken = true; taken;) {
            taken = false;
            for (auto& [finger, pointer] : fingers_)
                if (pointer == id) {
                    ++id;
                    taken = true;
                }
        }
        fingers_[e.tfinger.fingerId] = id;
        Input::SetLastDevice(InputDevice::Pointer);
        // SDL gives touches as 0 to 1 fractions from the top-left, so they scale straight to
        // screen pixels without ToScreen.
        events->PointerDown(id, {e.tfinger.x * Screen::width(), (1 - e.tfinger.y) * Screen::height()});
        break;
    }
    case SDL_FINGERMOTION:
        if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end())
            events->PointerMove(it->second, {e.tfinger.x * Screen::width(), (1 - e.tfinger.y) * Screen::height()});
        break;
    case SDL_FINGERUP:
        if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
            events->PointerUp(it->second, {e.tfinger.x * Screen::width(), (1 - e.tfinger.y) * Screen::height()});
            // Frees the pointer id for the next finger.
            fingers_.erase(it);
        }
        break;
    case SDL_KEYDOWN: {
        // A held key counts once, and Ctrl combinations are left alone.
        if (e.key.repeat || !mouseFree || (e.key.keysym.mod & KMOD_CTRL)) break;
        Input::SetLastDevice(InputDevice::Keyboard);
        if (Bindings::capturing()) {
            // The controls panel waits for the key to bind; it is played no other way.
            Bindings::Capture(BindDevice::Keyboard, SDL_GetKeyName(e.key.keysym.sym));
            break;
        }
        // An open popup takes Space to close itself; then it is no flick.
        if (Same(SDL_GetKeyName(e.key.keysym.sym), Bindings::Key(BindAction::Dash)) && !Input::Claimed(KeyCode::Space) &&
            !PanelOpen())
            stick_.Flick();
        Input::PressKey(KeyFor(e.key.keysym.sym));
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // Only one pad is open at a time. Here "which" is a device index, but on removal it is an
        // instance id, so the removal case asks whether our pad is still attached.
        if (!pad_) pad_ = SDL_GameControllerOpen(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (pad_ && SDL_GameControllerGetAttached(pad_) == SDL_FALSE) {
            SDL_GameControllerClose(pad_);
            pad_ = nullptr;
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN: {
        Input::SetLastDevice(InputDevice::Pad);
        const auto button = static_cast<SDL_GameControllerButton>(e.cbutton.button);
        const char* name = SDL_GameControllerGetStringForButton(button);
        if (Bindings::capturing()) {
            Bindings::Capture(BindDevice::Pad, name ? name : "");
            break;
        }
        if (name && Same(name, Bindings::PadButton(BindAction::Dash)) && !PanelOpen()) stick_.Flick();
        // KeyFor knows just the fixed buttons, so the bound pause button is matched by name.
        if (name && Same(name, Bindings::PadButton(BindAction::Pause))) Input::PressKey(KeyCode::Pause);
        Input::PressKey(KeyFor(button));
        break;
    }
    default:
        break;
    }
}

// The pad wins while it is outside its dead zone, otherwise the keys decide. The result is never
// longer than 1, with y up.
Vec2 InputRouter::StickValue(bool keyboardFree) const {
    if (pad_) {
        const Vec2 axis(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f,
                        -SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0f);
        const float length = glm::length(axis);
        // Rescaled so movement starts from 0 at the dead zone's edge: a push of 0.6 gives (0.6 -
        // 0.2) / 0.8 = 0.5. Corners can exceed 1, hence the min.
        if (length > kPadDeadZone) return axis / length * std::min(1.0f, (length - kPadDeadZone) / (1 - kPadDeadZone));
    }
    Vec2 v(0);
    if (!keyboardFree) return v;
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    if (Bindings::capturing()) return v;
    // Bound keys and arrows both work but count once together; opposite directions cancel out.
    if (keys[ScancodeOf(BindAction::Right)] || keys[SDL_SCANCODE_RIGHT]) v.x += 1;
    if (keys[ScancodeOf(BindAction::Left)] || keys[SDL_SCANCODE_LEFT]) v.x -= 1;
    if (keys[ScancodeOf(BindAction::Up)] || keys[SDL_SCANCODE_UP]) v.y += 1;
    if (keys[ScancodeOf(BindAction::Down)] || keys[SDL_SCANCODE_DOWN]) v.y -= 1;
    const float length = glm::length(v);
    // A diagonal (1, 1) becomes about (0.71, 0.71), no faster than straight. Zero is returned as
    // it is, since it has no direction.
    return length > 0 ? v / length : v;
}

void InputRouter::NavigateWithStick() {
    if (!pad_) return;
    const Vec2 axis(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f,
                    -SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0f);
    // One step each time the stick is pushed past the mark along its longer axis.
    KeyCode way = KeyCode::None;
    // (0.7, 0.5) steps right; swinging on to (0.5, 0.8) steps up without passing the centre. Equal
    // axes count as vertical.
    if (std::max(std::abs(axis.x), std::abs(axis.y)) > kPadNavigate) {
        if (std::abs(axis.x) > std::abs(axis.y)) way = axis.x > 0 ? KeyCode::Right : KeyCode::Left;
        else way = axis.y > 0 ? KeyCode::Up : KeyCode::Down;
    }
    if (way != KeyCode::None && way != stickWay_) {
        Input::SetLastDevice(InputDevice::Pad);
        Input::PressKey(way);
    }
    // Stored even when None, so letting go arms the next step.
    stickWay_ = way;
}

void InputRouter::Update(Scene& scene, bool keyboardFree) {
    NavigateWithStick();
    if (EventSystem* events = EventSystem::current()) stick_.Update(scene, *events, StickValue(keyboardFree));
}

} // namespace gm::render
