#pragma once
// A diagnostic gamepad: with GUNMAN_PAD_SCRIPT=FILE in the environment, the windowed run attaches
// SDL's virtual game controller and plays the file on it, so a pad-only run can be played without a
// pad. Each line is "FRAME BUTTON" (pressed on that frame, let go on the next; a b x y back start up
// down left right) or "FRAME leftx|lefty VALUE" (the stick held at -1..1 from that frame on); '#'
// starts a comment. A line "after TEXT" waits, once every step above it has been played, until the
// game logs a line containing TEXT; the frames of the steps below it count from the frame that saw
// it, so a script follows the game however long a load or a fight takes. Rumble asked of the pad is
// logged ("Pad: rumble ...").
#include <atomic>
#include <memory>
#include <mutex>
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
        long frame = 0;   // counted from the start of its part of the script
        int button = -1;  // SDL_GameControllerButton, or -1 for an axis
        int axis = -1;
        float value = 0;
    };
    // The steps after one "after" line (the first part waits for nothing).
    struct Part {
        std::string awaited;
        std::vector<Action> actions;
    };
    // What the log listener looks for; it may be called on any thread.
    struct Watch {
        std::mutex lock;
        std::string awaited;
        std::atomic<bool> seen{false};
    };

    std::vector<Part> parts_;
    std::shared_ptr<Watch> watch_ = std::make_shared<Watch>();
    int listener_ = -1;
    std::vector<int> held_;  // pressed last frame, let go this one
    size_t part_ = 0, next_ = 0;
    long partStart_ = 0;
    bool waiting_ = false, armed_ = false;
    int device_ = -1;
    _SDL_Joystick* joystick_ = nullptr;
};

} // namespace gm::render
