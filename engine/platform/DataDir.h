#pragma once
// The folder that holds the saved data, analytics, caches and the default settings file:
// $XDG_DATA_HOME/gunman, else ~/.local/share/gunman, unless the run names one (--data-dir).
#include <string>
#include <string_view>

namespace gm {

class DataDir {
public:
    // The folder in use; it may not exist yet.
    static std::string Path();
    // Overrides the folder for this run; an empty path goes back to the default.
    static void Set(std::string path);
    // Creates the folder when missing. On failure `error` says why and false is returned.
    static bool Ensure(std::string* error = nullptr);
    // Path() + "/" + name, creating the folder first (a folder that cannot be made is left to the
    // caller's open to report).
    static std::string File(std::string_view name);

    // The default folder for the given environment values (null or empty when unset).
    static std::string Resolve(const char* xdgDataHome, const char* home);
};

} // namespace gm
