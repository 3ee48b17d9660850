/*
 * Plays a text script into an SDL virtual game controller, so the game gets button presses and
 * stick moves as if from a real pad. Attach reads the script into parts and opens the device;
 * Step, called with a rising frame number, sends what is due. The first part waits for no text,
 * and each later one starts once a log line containing its "after" text has been seen. The log
 * listener and Step meet in the shared watch: Step arms it with the text, the listener marks it
 * seen.
 */
#include "render/VirtualPad.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include <SDL.h>
#include <fmt/format.h>

#include "engine/core/Log.h"

namespace gm::render {

namespace {

// Returning 0 tells SDL that the rumble worked.
int SDLCALL LogRumble(void*, Uint16 low, Uint16 high) {
    // SDL stops the motors with a rumble of nothing; only a pulse is worth a line.
    if (low > 0 || high > 0) Log::Infof("Pad: rumble low {} high {}", low, high);
    return 0;
}

// Returns the same map on each call, so an iterator from one call can be compared with end() from
// another.
const std::map<std::string, int>& Buttons() {
    static const std::map<std::string, int> names = {
        {"a", SDL_CONTROLLER_BUTTON_A},           {"b", SDL_CONTROLLER_BUTTON_B},
        {"x", SDL_CONTROLLER_BUTTON_X},           {"y", SDL_CONTROLLER_BUTTON_Y},
        {"back", SDL_CONTROLLER_BUTTON_BACK},     {"start", SDL_CONTROLLER_BUTTON_START},
        {"up", SDL_CONTROLLER_BUTTON_DPAD_UP},    {"down", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
        {"left", SDL_CONTROLLER_BUTTON_DPAD_LEFT}, {"right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT}};
    return names;
}

} // namespace

VirtualPad::~VirtualPad() {
    // The listener goes first, and the joystick is closed before its device is detached.
    if (listener_ >= 0) Log::RemoveListener(listener_);
    if (joystick_) SDL_JoystickClose(joystick_);
    if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
}

bool VirtualPad::Attach(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = fmt::format("the pad script {} cannot be read", path);
        return false;
    }
    // The first part has no awaited text, and having it from the start means parts_.back() is
    // valid for every action.
    parts_.assign(1, Part{});
    std::string line;
    size_t steps = 0;
    for (int number = 1; std::getline(in, line); ++number) {
        // Without a '#', find gives npos and substr keeps the whole line. An awaited text
        // therefore cannot contain '#'.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        Action a;
        std::string what;
        if (!(words >> a.frame)) {
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            // The failed number read left the stream in error, so it is cleared and rewound to
            // read the line again as words.
            words.clear();
            words.seekg(0);
            if (words >> what && what == "after") {
                std::string text;
                std::getline(words >> std::ws, text);
                while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.pop_back();
                if (text.empty()) {
                    error = fmt::format("{} line {}: \"after\" wants the text of a log line", path, number);
                    return false;
                }
                parts_.push_back(Part{text, {}});
                continue;
            }
            error = fmt::format("{} line {}: no frame number", path, number);
            return false;
        }
        words >> what;
        if (auto it = Buttons().find(what); it != Buttons().end()) {
            a.button = it->second;
        } else if (what == "leftx" || what == "lefty") {
            a.axis = what == "leftx" ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_LEFTY;
            if (!(words >> a.value) || a.value < -1 || a.value > 1) {
                error = fmt::format("{} line {}: a stick value from -1 to 1 is wanted", path, number);
                return false;
            }
        } else {
            error = fmt::format("{} line {}: no button or stick \"{}\"", path, number, what);
            return false;
        }
        parts_.back().actions.push_back(a);
        ++steps;
    }
    // Script lines may come in any order. The stable sort keeps those of one frame as written: "5
    // leftx 1" followed by "5 leftx 0" leaves the stick at 0.
    for (Part& part : parts_)
        std::stable_sort(part.actions.begin(), part.actions.end(),
                         [](const Action& x, const Action& y) { return x.frame < y.frame; });
    if (parts_.size() > 1) {
        listener_ = Log::AddListener([watch = watch_](LogLevel, std::string_view message) {
            std::lock_guard<std::mutex> hold(watch->lock);
            if (!watch->awaited.empty() && message.find(watch->awaited) != std::string_view::npos) {
                // Clearing the text makes only the first match count until Step arms the next
                // wait.
                watch->awaited.clear();
                watch->seen = true;
            }
        });
    }

    // A scripted run may have no window in front (a hidden screenshot run, no window manager).
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // Step uses controller button and axis constants directly as joystick indices, so the device
    // needs the full range of both.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "gunman script pad";
    desc.Rumble = LogRumble;
    device_ = SDL_JoystickAttachVirtualEx(&desc);
    if (device_ < 0) {
        error = fmt::format("the virtual pad could not be attached: {}", SDL_GetError());
        return false;
    }
    joystick_ = SDL_JoystickOpen(device_);
    if (!joystick_) {
        error = fmt::format("the virtual pad could not be opened: {}", SDL_GetError());
        return false;
    }
    Log::Infof("Pad: a virtual pad plays {} ({} steps, {} waits)", path, steps, parts_.size() - 1);
    return true;
}

void VirtualPad::Step(long frame) {
    if (!joystick_) return;
    // A press lasts until the next Step, while a stick keeps its value until another action
    // changes it.
    for (int button : held_) SDL_JoystickSetVirtualButton(joystick_, button, SDL_RELEASED);
    held_.clear();
    while (part_ < parts_.size()) {
        const Part& part = parts_[part_];
        if (waiting_) {
            if (!watch_->seen) return;
            waiting_ = false;
            // Frames in a waiting part count from the Step that notices the line: noticed at 200,
            // an action at 10 plays at 210.
            partStart_ = frame;
        }
        // Comparing with <= lets actions from skipped frames catch up.
        for (; next_ < part.actions.size() && partStart_ + part.actions[next_].frame <= frame; ++next_) {
            const Action& a = part.actions[next_];
            if (a.button >= 0) {
                SDL_JoystickSetVirtualButton(joystick_, a.button, SDL_PRESSED);
                held_.push_back(a.button);
            } else {
                SDL_JoystickSetVirtualAxis(joystick_, a.axis, static_cast<Sint16>(a.value * 32767));
            }
        }
        if (next_ < part.actions.size()) return;
        if (part_ + 1 >= parts_.size()) return;
        // The wait starts now, so a line the last press brings about in this very frame is not missed.
        if (!armed_) {
            // Armed once per part: the Step after a release comes through here again, and a second
            // reset would lose a line seen in between.
            std::lock_guard<std::mutex> hold(watch_->lock);
            watch_->seen = false;
            watch_->awaited = parts_[part_ + 1].awaited;
            armed_ = true;
        }
        if (!held_.empty()) return;  // the press is let go on the next frame, before the next part
        ++part_;
        next_ = 0;
        armed_ = false;
        // The loop checks the wait at once. If a press at frame 10 logged the line, Step(11)
        // releases it and starts the next part at 11.
        waiting_ = true;
    }
}

} // namespace gm::render
