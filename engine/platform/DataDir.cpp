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

} // namespace

std::string DataDir::Resolve(std::string_view product, const char* xdgDataHome, const char* home) {
    // A relative XDG_DATA_HOME is to be ignored, as the XDG base directories say.
    if (Usable(xdgDataHome) && xdgDataHome[0] == '/') return fmt::format("{}/{}", xdgDataHome, product);
    const char* base = home;
    if (!Usable(base)) {
        const passwd* pw = getpwuid(getuid());
        base = pw && Usable(pw->pw_dir) ? pw->pw_dir : ".";
    }
    return fmt::format("{}/.local/share/{}", base, product);
}

std::string DataDir::Path() {
    std::string product;
    {
        std::lock_guard lock(Mutex());
        if (!Override().empty()) return Override();
        product = Product();
    }
    return Resolve(product, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

void DataDir::SetProductName(std::string name) {
    std::lock_guard lock(Mutex());
    Product() = std::move(name);
}

void DataDir::Set(std::string path) {
    std::lock_guard lock(Mutex());
    Override() = std::move(path);
}

bool DataDir::Ensure(std::string* error) {
    // It holds the device and advertising ids: other users of the machine have no business there.
    std::string why;
    if (PrivateFolder::Ensure(Path(), why)) return true;
    if (error) *error = why;
    return false;
}

std::string DataDir::File(std::string_view name) {
    Ensure();
    return Path() + "/" + std::string(name);
}

} // namespace gm
