#include "render/InputRouter.h"

#include "engine/core/Input.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "engine/core/Haptics.h"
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

KeyCode KeyFor(SDL_Keycode key) {
    switch (key) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_p: return KeyCode::Pause;
    case SDLK_UP:
    case SDLK_w: return KeyCode::Up;
    case SDLK_DOWN:
    case SDLK_s: return KeyCode::Down;
    case SDLK_LEFT:
    case SDLK_a: return KeyCode::Left;
    case SDLK_RIGHT:
    case SDLK_d: return KeyCode::Right;
    default: return KeyCode::None;
    }
}

KeyCode KeyFor(SDL_GameControllerButton button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return KeyCode::Return;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::Escape;
    case SDL_CONTROLLER_BUTTON_START: return KeyCode::Pause;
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
        if (!pad_ || !SDL_GameControllerHasRumble(pad_)) return;
        const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xffff);
        SDL_GameControllerRumble(pad_, level, level, static_cast<Uint32>(std::max(0, milliseconds)));
    });
}

InputRouter::~InputRouter() {
    Haptics::SetPlayer(nullptr);
    if (pad_) SDL_GameControllerClose(pad_);
}

Vec2 InputRouter::ToScreen(float x, float y) const {
    int w = 1, h = 1;
    window_->WindowSize(w, h);
    // Window points from the top-left to screen pixels from the bottom-left.
    return {x * Screen::width() / std::max(1, w), (h - y) * Screen::height() / std::max(1, h)};
}

void InputRouter::HandleEvent(const SDL_Event& e, bool mouseFree) {
    EventSystem* events = EventSystem::current();
    if (!events) return;
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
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
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        mouseDown_ = false;
        events->PointerUp(0, ToScreen(e.button.x, e.button.y));
        break;
    case SDL_FINGERDOWN: {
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
            fingers_.erase(it);
        }
        break;
    case SDL_KEYDOWN: {
        if (e.key.repeat || !mouseFree || (e.key.keysym.mod & KMOD_CTRL)) break;
        const KeyCode key = KeyFor(e.key.keysym.sym);
        if (key == KeyCode::None) break;
        Input::SetLastDevice(InputDevice::Keyboard);
        // An open popup takes Space to close itself; then it is no flick.
        if (key == KeyCode::Space && !Input::Claimed(KeyCode::Space) && !PanelOpen()) stick_.Flick();
        Input::PressKey(key);
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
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
        if (button == SDL_CONTROLLER_BUTTON_A && !PanelOpen()) stick_.Flick();
        Input::PressKey(KeyFor(button));
        break;
    }
    default:
        break;
    }
}

Vec2 InputRouter::StickValue(bool keyboardFree) const {
    if (pad_) {
        const Vec2 axis(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f,
                        -SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0f);
        const float length = glm::length(axis);
        if (length > kPadDeadZone) return axis / length * std::min(1.0f, (length - kPadDeadZone) / (1 - kPadDeadZone));
    }
    Vec2 v(0);
    if (!keyboardFree) return v;
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    if (keys[SDL_SCANCODE_D] || keys[SDL_SCANCODE_RIGHT]) v.x += 1;
    if (keys[SDL_SCANCODE_A] || keys[SDL_SCANCODE_LEFT]) v.x -= 1;
    if (keys[SDL_SCANCODE_W] || keys[SDL_SCANCODE_UP]) v.y += 1;
    if (keys[SDL_SCANCODE_S] || keys[SDL_SCANCODE_DOWN]) v.y -= 1;
    const float length = glm::length(v);
    return length > 0 ? v / length : v;
}

void InputRouter::NavigateWithStick() {
    if (!pad_) return;
    const Vec2 axis(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f,
                    -SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0f);
    // One step each time the stick is pushed past the mark along its longer axis.
    KeyCode way = KeyCode::None;
    if (std::max(std::abs(axis.x), std::abs(axis.y)) > kPadNavigate) {
        if (std::abs(axis.x) > std::abs(axis.y)) way = axis.x > 0 ? KeyCode::Right : KeyCode::Left;
        else way = axis.y > 0 ? KeyCode::Up : KeyCode::Down;
    }
    if (way != KeyCode::None && way != stickWay_) {
        Input::SetLastDevice(InputDevice::Pad);
        Input::PressKey(way);
    }
    stickWay_ = way;
}

void InputRouter::Update(Scene& scene, bool keyboardFree) {
    NavigateWithStick();
    if (EventSystem* events = EventSystem::current()) stick_.Update(scene, *events, StickValue(keyboardFree));
}

} // namespace gm::render
