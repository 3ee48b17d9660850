/*
 * Works out where each kind of file goes: the folder given to Set if there is one, else the XDG
 * variable's folder, else a fixed place under the home folder. Path reads the shared override and
 * product name under one mutex and leaves the rest to Resolve, which takes the environment values
 * as arguments. Ensure and File build on Path and create the folder through MakePrivateFolder. Set
 * and SetProductName affect later calls only; paths already handed out stay as they were.
 */
#include "engine/platform/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

#include <fmt/format.h>

#include "engine/core/PrivateFolder.h"

namespace gm {
namespace {

std::mutex& Mutex() {
    // Built on first use, so it also works when called from another file's static initialisation.
    static std::mutex m;
    return m;
}

std::string& Override() {
    static std::string path;
    return path;
}

std::string& Product() {
    static std::string name = "game";
    return name;
}

bool Usable(const char* v) { return v && *v; }

struct Home {
    const char* variable;
    const char* fallback;  // under the home folder
};

Home HomeOf(DataKind kind) {
    switch (kind) {
    case DataKind::Data: return {"XDG_DATA_HOME", ".local/share"};
    case DataKind::Config: return {"XDG_CONFIG_HOME", ".config"};
    case DataKind::Cache: return {"XDG_CACHE_HOME", ".cache"};
    case DataKind::State: return {"XDG_STATE_HOME", ".local/state"};
    }
    return {"XDG_DATA_HOME", ".local/share"};
}

} // namespace

std::string DataDir::Resolve(DataKind kind, std::string_view product, const char* xdgHome, const char* home) {
    // A relative base directory is to be ignored, as the XDG base directories say.
    if (Usable(xdgHome) && xdgHome[0] == '/') return fmt::format("{}/{}", xdgHome, product);
    const char* base = home;
    // Without a usable HOME the user database is asked, and failing that the working directory is
    // used.
    if (!Usable(base)) {
        const passwd* pw = getpwuid(getuid());
        base = pw && Usable(pw->pw_dir) ? pw->pw_dir : ".";
    }
    return fmt::format("{}/{}/{}", base, HomeOf(kind).fallback, product);
}

std::string DataDir::Path(DataKind kind) {
    std::string product;
    {
        std::lock_guard lock(Mutex());
        // The override is returned as it stands, without the product name, so all four kinds share
        // it.
        if (!Override().empty()) return Override();
        // Copied so that the lock is released before the environment and user database are read.
        product = Product();
    }
    return Resolve(kind, product, std::getenv(HomeOf(kind).variable), std::getenv("HOME"));
}

void DataDir::SetProductName(std::string name) {
    std::lock_guard lock(Mutex());
    Product() = std::move(name);
}

void DataDir::Set(std::string path) {
    std::lock_guard lock(Mutex());
    Override() = std::move(path);
}

bool DataDir::IsOneFolder() {
    std::lock_guard lock(Mutex());
    return !Override().empty();
}

bool DataDir::MakePrivateFolder(const std::string& path, std::string* error) {
    // It holds the device and advertising ids: other users of the machine have no business there.
    std::string why;
    if (PrivateFolder::Ensure(path, why)) return true;
    if (error) *error = why;
    return false;
}

bool DataDir::Ensure(DataKind kind, std::string* error) { return MakePrivateFolder(Path(kind), error); }

std::string DataDir::File(DataKind kind, std::string_view name) {
    Ensure(kind);
    // With HOME as "/home/me", no XDG variable and the default product, Config and "settings.json"
    // give "/home/me/.config/game/settings.json".
    return Path(kind) + "/" + std::string(name);
}

} // namespace gm
