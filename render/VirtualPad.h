#pragma once
// A diagnostic gamepad: with GUNMAN_PAD_SCRIPT=FILE in the environment, the windowed run attaches
// SDL's virtual game controller and plays the file on it, so a pad-only run can be played without a
// pad. Each line is "FRAME BUTTON" (pressed on that frame, let go on the next; a b x y back start up
// down left right) or "FRAME leftx|lefty VALUE" (the stick held at -1..1 from that frame on); '#'
// starts a comment. Rumble asked of the pad is logged ("Pad: rumble ...").
#include <string>
#include <vector>

struct _SDL_Joystick;

namespace gm::render {

class VirtualPad {
public:
    static constexpr const char* kScriptVariable = "GUNMAN_PAD_SCRIPT";

    VirtualPad() = default;
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    // Reads the script and attaches the pad (SDL's game controllers must be up); false with the reason.
    bool Attach(const std::string& scriptPath, std::string& error);
    // The presses, releases and stick moves due on this frame.
    void Step(long frame);

private:
    struct Action {
        long frame = 0;
        int button = -1;  // SDL_GameControllerButton, or -1 for an axis
        int axis = -1;
        float value = 0;
    };

    std::vector<Action> script_;
    std::vector<int> held_;  // pressed last frame, let go this one
    size_t next_ = 0;
    int device_ = -1;
    _SDL_Joystick* joystick_ = nullptr;
};

} // namespace gm::render
