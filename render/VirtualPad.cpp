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

int SDLCALL LogRumble(void*, Uint16 low, Uint16 high) {
    // SDL stops the motors with a rumble of nothing; only a pulse is worth a line.
    if (low > 0 || high > 0) Log::Infof("Pad: rumble low {} high {}", low, high);
    return 0;
}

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
    if (joystick_) SDL_JoystickClose(joystick_);
    if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
}

bool VirtualPad::Attach(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = fmt::format("the pad script {} cannot be read", path);
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        Action a;
        std::string what;
        if (!(words >> a.frame)) {
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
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
        script_.push_back(a);
    }
    std::stable_sort(script_.begin(), script_.end(), [](const Action& x, const Action& y) { return x.frame < y.frame; });

    // A scripted run may have no window in front (a hidden screenshot run, no window manager).
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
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
    Log::Infof("Pad: a virtual pad plays {} ({} steps)", path, script_.size());
    return true;
}

void VirtualPad::Step(long frame) {
    if (!joystick_) return;
    for (int button : held_) SDL_JoystickSetVirtualButton(joystick_, button, SDL_RELEASED);
    held_.clear();
    for (; next_ < script_.size() && script_[next_].frame <= frame; ++next_) {
        const Action& a = script_[next_];
        if (a.button >= 0) {
            SDL_JoystickSetVirtualButton(joystick_, a.button, SDL_PRESSED);
            held_.push_back(a.button);
        } else {
            SDL_JoystickSetVirtualAxis(joystick_, a.axis, static_cast<Sint16>(a.value * 32767));
        }
    }
}

} // namespace gm::render
