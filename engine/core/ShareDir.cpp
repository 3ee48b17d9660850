#include "engine/core/ShareDir.h"

#include <cstdlib>
#include <string>
#include <system_error>

namespace gm {

std::filesystem::path ShareDir::ForProgram(const std::filesystem::path& exe) {
    return (exe.parent_path().parent_path() / "share" / "gunman").lexically_normal();
}

std::filesystem::path ShareDir::Path() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without /proc the working folder stands in for the prefix, as if the program were in its bin/.
    return ForProgram(ec ? std::filesystem::current_path(ec) / "bin" / "gunman" : exe);
}

std::filesystem::path ShareDir::Content() {
    if (const char* named = std::getenv(std::string(kContentVariable).c_str()); named && *named) return named;
    return Path() / "content";
}

std::filesystem::path ShareDir::Icons() { return Path() / "icons"; }

} // namespace gm
