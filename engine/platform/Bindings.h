#pragma once
// The player's bindings of moving, dashing and pausing: a keyboard key for each (by its SDL name,
// "W", "Space", "P"), and a pad button for dashing and pausing ("a", "start"). The arrows, Return,
// Escape, the function keys and the pad's d-pad, A and B keep their fixed use in panels and are
// never taken. Saved under "Key<Action>" and "Pad<Action>"; a saved binding that is not a usable
// name, or that clashes with another, is logged and the defaults come back.
//
// Rebinding: the panel asks for a capture; the platform layer hands the next key or pad button
// pressed to Capture instead of playing it.
#include <array>
#include <optional>
#include <utility>
#include <string>

namespace gm {

enum class BindAction { Up, Down, Left, Right, Dash, Pause };
inline constexpr int kBindActions = 6;

enum class BindDevice { Keyboard, Pad };

class Bindings {
public:
    static const std::string& Key(BindAction action) { return keys_[Index(action)]; }
    // Dash and Pause only; "" for the others.
    static const std::string& PadButton(BindAction action) { return pads_[Index(action)]; }
    static const char* Name(BindAction action);  // "Up", "Dash": the saved keys' suffix

    // Binds action to name on the device, saving it; false with the reason when the name is
    // reserved or bound to another action (nothing changes then).
    static bool Set(BindDevice device, BindAction action, const std::string& name, std::string& refusal);
    static void ResetToDefaults();  // saved too
    // Reads the saved bindings (at start, and in tests after a restart).
    static void Load();

    // The platform layer: the key names it has are SDL's; a pad button's, SDL's controller names.
    static bool ReservedKey(const std::string& name);
    static bool BindablePadButton(const std::string& name);

    static void BeginCapture() { capturing_ = true, captured_.reset(); }
    static void CancelCapture() { capturing_ = false; }
    static bool capturing() { return capturing_; }
    static void Capture(BindDevice device, const std::string& name) {
        capturing_ = false;
        captured_ = Captured{device, name};
    }
    struct Captured {
        BindDevice device;
        std::string name;
    };
    static std::optional<Captured> TakeCaptured() { return std::exchange(captured_, std::nullopt); }

private:
    static int Index(BindAction a) { return static_cast<int>(a); }
    static void Defaults();

    static inline std::array<std::string, kBindActions> keys_{"W", "S", "A", "D", "Space", "P"};
    static inline std::array<std::string, kBindActions> pads_{"", "", "", "", "a", "start"};
    static inline bool capturing_ = false;
    static inline std::optional<Captured> captured_;
};

} // namespace gm
