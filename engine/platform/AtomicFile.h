#pragma once
// Replaces a small file in one step: the text goes to a file beside it, reaches the disk, and is then
// renamed over the old one, so a crash leaves either the old file or the new one, never half of it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace gm {

class AtomicFile {
public:
    // Owner-only (0600). False with `error` set when any step fails, or when something other than a
    // regular file is at `path`; the old file then stays.
    // `durable` waits for the disk; a copy kept only to be looked at need not.
    static bool Write(const std::string& path, std::string_view text, std::string& error, bool durable = true);
    // Durable, and `beforeRename` runs once the new text is on the disk, with the new file's id (its
    // inode), before it replaces the old one; false from it leaves the old file in place.
    static bool Write(const std::string& path, std::string_view text, std::string& error,
                      const std::function<bool(std::uint64_t newFileId)>& beforeRename);
    // The id of the file at path (its inode), 0 when there is none.
    static std::uint64_t FileId(const std::string& path);
};

} // namespace gm
