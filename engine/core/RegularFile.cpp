/*
 * Opens, probes and reads files by path while refusing what is not a regular file. Read goes
 * through Open, which looks at the descriptor it already holds rather than at the path, so the
 * file that was checked is the file that gets read. CheckIfPresent opens nothing and answers for
 * the path at that moment.
 */
#include "engine/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace gm {
namespace {

const char* Kind(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

std::string NotRegular(mode_t mode) { return fmt::format("not a regular file ({})", Kind(mode)); }

} // namespace

int RegularFile::Open(const std::string& path, int flags, std::string& error, mode_t mode) {
    // A FIFO opened for writing with no reader fails at once (ENXIO) instead of waiting for one.
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0) {
        // Copied first because building the message may change errno; put back for the caller
        // below.
        const int reason = errno;
        error = reason == ENXIO ? NotRegular(S_IFIFO) : std::strerror(reason);
        errno = reason;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = S_ISREG(st.st_mode) ? std::strerror(errno) : NotRegular(st.st_mode);
        ::close(fd);
        return -1;
    }
    // Clears O_NONBLOCK alone and keeps the other status flags, such as O_APPEND.
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

bool RegularFile::CheckIfPresent(const std::string& path, std::string& error) {
    // stat, not open: it neither blocks nor wakes whatever holds the other end of a FIFO.
    struct stat st {};
    // A missing name (ENOENT) or a path that runs through something that is no folder (ENOTDIR)
    // counts as nothing there.
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR;
    if (S_ISREG(st.st_mode)) return true;
    error = NotRegular(st.st_mode);
    return false;
}

bool RegularFile::Read(const std::string& path, std::size_t maxBytes, std::string& text, std::string& error) {
    const int fd = Open(path, O_RDONLY, error);
    if (fd < 0) return false;
    std::string data;
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        data.append(chunk, static_cast<std::size_t>(n));
        // Checked after each chunk, so the buffer passes the limit by one chunk at most; a file of
        // exactly `maxBytes` is accepted. `text` is assigned after the last read, so a failure
        // leaves it untouched.
        if (data.size() > maxBytes) {
            error = fmt::format("larger than {} bytes", maxBytes);
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    text = std::move(data);
    return true;
}

} // namespace gm
