#include "render/InputRouter.h"

#include "engine/core/Input.h"

#include <cmath>

#include <SDL.h>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "render/Window.h"

namespace gm::render {

namespace {

constexpr float kPadDeadZone = 0.2f;

} // namespace

InputRouter::~InputRouter() {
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
    case SDL_KEYDOWN:
        if (e.key.repeat || !mouseFree) break;
        if (e.key.keysym.sym == SDLK_SPACE) {
            // An open popup takes Space to close itself; then it is no flick.
            const bool popup = Input::Claimed(KeyCode::Space);
            Input::PressKey(KeyCode::Space);
            if (!popup) stick_.Flick();
        }
        break;
    case SDL_CONTROLLERDEVICEADDED:
        if (!pad_) pad_ = SDL_GameControllerOpen(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (pad_ && SDL_GameControllerGetAttached(pad_) == SDL_FALSE) {
            SDL_GameControllerClose(pad_);
            pad_ = nullptr;
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) stick_.Flick();
        break;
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

void InputRouter::Update(Scene& scene, bool keyboardFree) {
    if (EventSystem* events = EventSystem::current()) stick_.Update(scene, *events, StickValue(keyboardFree));
}

} // namespace gm::render
