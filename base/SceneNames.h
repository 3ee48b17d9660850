#pragma once

namespace gunman {

// The game's scenes (content/scenes/<name>.json): the first one, and the one every level is played in.
namespace scenes {
inline constexpr const char* kLoading = "Loading";
inline constexpr const char* kGame = "Game";
} // namespace scenes

} // namespace gunman
