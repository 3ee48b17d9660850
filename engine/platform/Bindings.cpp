/*
 * Holds one name per action for the keyboard and one for the pad in static tables, and mirrors
 * changes into PlayerPrefs. Load must run before saved bindings take effect: it lays the usable
 * ones over the defaults, then looks for duplicates. Set applies the same checks to one new name
 * before touching the table or the store. Letter case is ignored when names are compared for
 * clashes.
 */
#include "engine/platform/Bindings.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace gm {

namespace {

// These three arrays are indexed by BindAction, so their order must follow the enum. The names are
// also part of the saved keys: changing one orphans the bindings players have stored under it.
constexpr const char* kNames[kBindActions] = {"Up", "Down", "Left", "Right", "Dash", "Pause"};
constexpr const char* kDefaultKeys[kBindActions] = {"W", "S", "A", "D", "Space", "P"};
constexpr const char* kDefaultPads[kBindActions] = {"", "", "", "", "a", "start"};

std::string Lower(std::string s) {
    // tolower is undefined for negative values, hence the unsigned char parameter.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool PadAction(BindAction a) { return a == BindAction::Dash || a == BindAction::Pause; }

std::string SavedKeyOf(BindDevice device, BindAction a) {
    // Pad and Dash give "PadDash".
    return std::string(device == BindDevice::Keyboard ? "Key" : "Pad") + kNames[static_cast<int>(a)];
}

} // namespace

const char* Bindings::Name(BindAction action) { return kNames[Index(action)]; }

bool Bindings::ReservedKey(const std::string& name) {
    static const char* const reserved[] = {"Up", "Down", "Left", "Right", "Return", "Keypad Enter", "Escape", "Backspace",
                                           "F1", "F11", "F12", "Left Ctrl", "Right Ctrl"};
    // An empty name counts as reserved, so neither Set nor Load accepts a key without one.
    if (name.empty()) return true;
    for (const char* r : reserved)
        if (Lower(name) == Lower(r)) return true;
    return false;
}

bool Bindings::BindablePadButton(const std::string& name) {
    static const char* const bindable[] = {"a", "x", "y", "back", "start", "leftshoulder", "rightshoulder"};
    // Unlike ReservedKey this match is case-sensitive: "x" passes, "X" does not.
    return std::find(std::begin(bindable), std::end(bindable), name) != std::end(bindable);
}

bool Bindings::Set(BindDevice device, BindAction action, const std::string& name, std::string& refusal) {
    auto& table = device == BindDevice::Keyboard ? keys_ : pads_;
    if (device == BindDevice::Keyboard ? ReservedKey(name) : (!PadAction(action) || !BindablePadButton(name))) {
        refusal = name.empty() ? "that key cannot be bound" : name + " cannot be bound";
        return false;
    }
    // The action itself is skipped, so binding it again to its own key succeeds. With Up on "W",
    // giving Dash "w" is refused. Unbound pad entries cannot match, as an empty name was refused
    // above.
    for (int i = 0; i < kBindActions; ++i)
        if (i != Index(action) && Lower(table[i]) == Lower(name)) {
            refusal = name + " is taken by " + kNames[i];
            return false;
        }
    table[Index(action)] = name;
    PlayerPrefs::SetString(SavedKeyOf(device, action), name);
    return true;
}

void Bindings::Defaults() {
    for (int i = 0; i < kBindActions; ++i) {
        keys_[i] = kDefaultKeys[i];
        pads_[i] = kDefaultPads[i];
    }
}

void Bindings::ResetToDefaults() {
    Defaults();
    for (int i = 0; i < kBindActions; ++i) {
        // Deleting the keys, rather than saving the defaults, lets a later Load fall through to
        // the default tables.
        PlayerPrefs::DeleteKey(SavedKeyOf(BindDevice::Keyboard, static_cast<BindAction>(i)));
        PlayerPrefs::DeleteKey(SavedKeyOf(BindDevice::Pad, static_cast<BindAction>(i)));
    }
}

void Bindings::Load() {
    Defaults();
    for (BindDevice device : {BindDevice::Keyboard, BindDevice::Pad}) {
        auto& table = device == BindDevice::Keyboard ? keys_ : pads_;
        for (int i = 0; i < kBindActions; ++i) {
            const auto action = static_cast<BindAction>(i);
            const std::string key = SavedKeyOf(device, action);
            if (!PlayerPrefs::HasKey(key)) continue;
            const std::string saved = PlayerPrefs::GetString(key, "");
            const bool usable = device == BindDevice::Keyboard ? !ReservedKey(saved) : PadAction(action) && BindablePadButton(saved);
            if (usable) {
                table[i] = saved;
            } else {
                Log::Warningf("The saved binding \"{}\" (\"{}\") cannot be bound; the default is kept", key, saved);
                PlayerPrefs::DeleteKey(key);
            }
        }
        // Two actions on one key or button: the device's bindings are the defaults again.
        for (int i = 0; i < kBindActions; ++i)
            for (int j = i + 1; j < kBindActions; ++j)
                if (!table[i].empty() && Lower(table[i]) == Lower(table[j])) {
                    // A saved name can also clash with a default: "KeyUp" saved as "S" with
                    // nothing saved for Down leaves both on "S". All six entries of this device
                    // are then reset, while the other device keeps its own.
                    Log::Warningf("The saved bindings of {} and {} are both \"{}\"; the {} bindings are the defaults again",
                                  kNames[i], kNames[j], table[i], device == BindDevice::Keyboard ? "keyboard's" : "pad's");
                    for (int k = 0; k < kBindActions; ++k) {
                        table[k] = device == BindDevice::Keyboard ? kDefaultKeys[k] : kDefaultPads[k];
                        PlayerPrefs::DeleteKey(SavedKeyOf(device, static_cast<BindAction>(k)));
                    }
                    // Ends both loops: each index is raised past the limit, so both conditions
                    // fail.
                    i = j = kBindActions;
                }
    }
}

} // namespace gm
