#pragma once
// Every file the game reads or writes by path (settings, content, the run report, the preference
// store, pictures, fonts) must be a regular file: a FIFO in its place would hang the run on open or
// read, a device would feed it without end. The check never blocks: the file is opened with
// O_NONBLOCK, looked at with fstat, and only then used.
#include <cstddef>
#include <string>

#include <sys/types.h>

namespace gm {

class RegularFile {
public:
    // Opens `path` with `flags` (O_RDONLY, or O_WRONLY | O_CREAT | ...; O_CLOEXEC is added) and returns a
    // descriptor in blocking mode, or -1 with `error` set ("not a regular file (a FIFO)", or the
    // system's reason, with errno left as the failed open set it). The caller closes the descriptor.
    static int Open(const std::string& path, int flags, std::string& error, mode_t mode = 0600);
    // True when nothing is at `path` or a regular file is (for a file a library opens itself); false with
    // `error` set when something else is there.
    static bool CheckIfPresent(const std::string& path, std::string& error);
    // Reads at most `maxBytes` of the file; a larger one is refused.
    static bool Read(const std::string& path, std::size_t maxBytes, std::string& text, std::string& error);
};

} // namespace gm
