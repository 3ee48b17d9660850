/*
 * Makes sure a folder exists and that group and others have no rights on it, or answers false with
 * the reason in `error`.
 */
#include "engine/core/PrivateFolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Printable.h"

namespace gm {

bool PrivateFolder::Ensure(const std::string& path, std::string& error) {
    // With an error_code these calls report failure instead of throwing. A failed exists() counts
    // as missing, so creation is tried next.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        std::filesystem::create_directories(path, ec);
        if (ec) {
            error = ec.message();
            return false;
        }
        // Made just now with the umask's rights: narrowed below without a word.
        if (::chmod(path.c_str(), 0700) != 0) {
            error = std::strerror(errno);
            return false;
        }
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        error = "not a folder";
        return false;
    }
    // Keeps the permission bits and drops the file type. For 0755, `mode & 077` is 055, so the
    // folder goes on to be narrowed; for 0700 it is 0 and nothing is left to do.
    const mode_t mode = st.st_mode & 07777;
    if ((mode & 077) == 0) return true;
    if (mode & S_ISVTX) {
        // A folder shared on purpose (/tmp and its like): written in, never narrowed.
        Log::Warningf("The folder {} is shared with others (mode {:04o}); it is left as it is", PrintablePrefix(path), mode);
        return true;
    }
    if (::chmod(path.c_str(), 0700) != 0) {
        error = std::string("cannot narrow it to 0700: ") + std::strerror(errno);
        return false;
    }
    Log::Warningf("The folder {} was open to others (mode {:04o}); it is now the player's alone (0700)", PrintablePrefix(path), mode);
    return true;
}

} // namespace gm
