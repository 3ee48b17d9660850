/*
 * Writes the text to a side file named path plus ".new", then renames that over path. Both Write
 * overloads go through WriteSide and differ only in whether they sync and whether a callback may
 * veto the rename. A failure removes the side file it left and sets error, with path untouched.
 * FileId reads back the inode, which a rename keeps, so it can be compared with the id the
 * callback was given.
 */
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/RegularFile.h"

namespace gm {

namespace {

bool WriteSide(const std::string& path, std::string_view text, std::string& error, bool durable,
               const std::function<bool(std::uint64_t)>* beforeRename) {
    // Only a regular file is replaced: a FIFO or a device named by mistake is refused, not swapped away.
    if (!RegularFile::CheckIfPresent(path, error)) {
        error = path + ": " + error;
        return false;
    }
    const std::string side = path + ".new";
    // A link left in the side file's place must not send the text elsewhere.
    ::unlink(side.c_str());
    const int fd = ::open(side.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = side + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    // write may take only part: of 10 bytes it may accept 6, and the next pass sends the other 4.
    // Empty text skips the loop and leaves an empty file.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = side + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(side.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    struct stat st {};
    // fstat needs the descriptor open, so close comes last; its result counts too, since a write
    // error may surface only there.
    if ((durable && ::fsync(fd) != 0) || ::fstat(fd, &st) != 0 || ::close(fd) != 0) {
        error = side + ": " + std::strerror(errno);
        ::unlink(side.c_str());
        return false;
    }
    if (beforeRename && !(*beforeRename)(static_cast<std::uint64_t>(st.st_ino))) {
        if (error.empty()) error = side + ": not put in place";
        ::unlink(side.c_str());
        return false;
    }
    if (std::rename(side.c_str(), path.c_str()) != 0) {
        error = path + ": " + std::strerror(errno);
        ::unlink(side.c_str());
        return false;
    }
    if (!durable) return true;
    // The rename itself is on the disk once the folder is.
    std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare name such as "settings.json" has no parent path, so the working directory is synced.
    if (folder.empty()) folder = ".";
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace

bool AtomicFile::Write(const std::string& path, std::string_view text, std::string& error, bool durable) {
    return WriteSide(path, text, error, durable, nullptr);
}

bool AtomicFile::Write(const std::string& path, std::string_view text, std::string& error,
                       const std::function<bool(std::uint64_t)>& beforeRename) {
    return WriteSide(path, text, error, true, &beforeRename);
}

std::uint64_t AtomicFile::FileId(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_ino) : 0;
}

} // namespace gm
