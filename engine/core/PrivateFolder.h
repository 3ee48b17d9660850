#pragma once
// The folders the game writes (saved data, analytics, caches, copies of the saved data) hold the
// device's ids and the player's progress: they are the player's alone. Every one is made, or found,
// through PrivateFolder::Ensure.
#include <string>

namespace gm {

class PrivateFolder {
public:
    // Makes `path` (and any missing folder above it) when missing, and leaves it with mode 0700. One
    // found wider (0755, 0777) is narrowed to 0700, with a log line that says so. False with `error`
    // set when it cannot be made, is not a folder, or cannot be narrowed. A shared folder (the sticky bit
    // set, as /tmp has) is used as it is, with a warning.
    static bool Ensure(const std::string& path, std::string& error);
};

} // namespace gm
