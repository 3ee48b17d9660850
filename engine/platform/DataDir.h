#pragma once
// The game's writable folders, after the XDG base directories:
//   Data   saved data and the analytics queue   $XDG_DATA_HOME/<product>,   else ~/.local/share/<product>
//   Config settings.json                         $XDG_CONFIG_HOME/<product>, else ~/.config/<product>
//   Cache  downloaded images, the remote copy    $XDG_CACHE_HOME/<product>,  else ~/.cache/<product>
//   State  the log and crash reports             $XDG_STATE_HOME/<product>,  else ~/.local/state/<product>
// A run that names one folder (--data-dir) keeps all four there. The product's name is the
// executable's to give (SetProductName).
#include <string>
#include <string_view>

namespace gm {

enum class DataKind { Data, Config, Cache, State };

class DataDir {
public:
    // The data folder in use; it may not exist yet.
    static std::string Path() { return Path(DataKind::Data); }
    static std::string Path(DataKind kind);
    // The name of the folder under each home; "game" until the executable names itself.
    static void SetProductName(std::string name);
    // One folder for everything this run; an empty path goes back to the default homes.
    static void Set(std::string path);
    // Whether Set named one folder for everything.
    static bool IsOneFolder();
    // Creates the folder when missing, narrowed to 0700 (PrivateFolder::Ensure). On failure `error` says why and false is returned.
    static bool Ensure(std::string* error = nullptr) { return Ensure(DataKind::Data, error); }
    static bool Ensure(DataKind kind, std::string* error = nullptr);
    // Path(kind) + "/" + name, creating the folder first (a folder that cannot be made is left to the
    // caller's open to report).
    static std::string File(std::string_view name) { return File(DataKind::Data, name); }
    static std::string File(DataKind kind, std::string_view name);

    // Makes a folder the game writes to (and its parents), for its player alone: every folder the
    // game makes is made here.
    static bool MakePrivateFolder(const std::string& path, std::string* error = nullptr);

    // The default folder of `product` for the given environment values (null or empty when unset).
    static std::string Resolve(std::string_view product, const char* xdgDataHome, const char* home) {
        return Resolve(DataKind::Data, product, xdgDataHome, home);
    }
    static std::string Resolve(DataKind kind, std::string_view product, const char* xdgHome, const char* home);
};

} // namespace gm
