#pragma once
// The folder that holds the saved data, analytics, caches and the default settings file:
// $XDG_DATA_HOME/<product>, else ~/.local/share/<product>, unless the run names one (--data-dir).
// The product's name is the executable's to give (SetProductName).
#include <string>
#include <string_view>

namespace gm {

class DataDir {
public:
    // The folder in use; it may not exist yet.
    static std::string Path();
    // The name of the folder under the data home; "game" until the executable names itself.
    static void SetProductName(std::string name);
    // Overrides the folder for this run; an empty path goes back to the default.
    static void Set(std::string path);
    // Creates the folder when missing, narrowed to 0700 (PrivateFolder::Ensure). On failure `error` says
    // why and false is returned.
    static bool Ensure(std::string* error = nullptr);
    // Path() + "/" + name, creating the folder first (a folder that cannot be made is left to the
    // caller's open to report).
    static std::string File(std::string_view name);

    // The default folder of `product` for the given environment values (null or empty when unset).
    static std::string Resolve(std::string_view product, const char* xdgDataHome, const char* home);
};

} // namespace gm
