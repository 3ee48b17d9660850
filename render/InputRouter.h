#pragma once
// SDL input to the game's pointer events: the mouse is pointer 0, each touch-screen finger its own
// pointer (1, 2, ... in the order they went down), and WASD/arrows or a gamepad's left stick play the
// joystick through a VirtualStick, with Space or the pad's A button for a flick.
#include <cstdint>
#include <map>

#include "engine/core/Input.h"
#include "engine/core/MathUtil.h"
#include "render/VirtualStick.h"

union SDL_Event;
struct _SDL_GameController;

namespace gm {
class Scene;
} // namespace gm

namespace gm::render {

class Window;

class InputRouter {
public:
    // Plays the game's rumble (engine/core/Haptics.h) on the pad while it lives.
    explicit InputRouter(Window& window);
    ~InputRouter();
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    // mouseFree: false while the debug overlay holds the mouse (and keys).
    void HandleEvent(const SDL_Event& event, bool mouseFree);
    // Once a frame before the tick: the keys' and the pad's stick (keyboardFree: false while the debug
    // overlay takes the keys).
    void Update(Scene& scene, bool keyboardFree);

private:
    Vec2 ToScreen(float windowX, float windowY) const;
    Vec2 StickValue(bool keyboardFree) const;
    void NavigateWithStick();

    Window* window_;
    VirtualStick stick_;
    std::map<int64_t, int> fingers_;  // SDL finger id -> pointer id
    _SDL_GameController* pad_ = nullptr;
    bool mouseDown_ = false;
    KeyCode stickWay_ = KeyCode::None;
};

} // namespace gm::render
