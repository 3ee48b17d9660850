#pragma once
// Rumble on the player's gamepad. The game asks for a pulse; the platform layer (the window's
// input) plays it on a pad that can rumble, and nothing happens without one or without a window.
#include <functional>

namespace gm {

class Haptics {
public:
    // strength 0..1, duration in milliseconds.
    using Player = std::function<void(float strength, int milliseconds)>;

    static void SetPlayer(Player player) { player_ = std::move(player); }
    static void Pulse(float strength, int milliseconds) {
        if (player_) player_(strength, milliseconds);
    }

private:
    static inline Player player_;
};

} // namespace gm
