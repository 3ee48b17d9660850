#pragma once
// Replaces a small file in one step: the text goes to a file beside it, reaches the disk, and is then
// renamed over the old one, so a crash leaves either the old file or the new one, never half of it.
#include <string>
#include <string_view>

namespace gm {

class AtomicFile {
public:
    // Owner-only (0600). False with `error` set when any step fails, or when something other than a
    // regular file is at `path`; the old file then stays.
    // `durable` waits for the disk; a copy kept only to be looked at need not.
    static bool Write(const std::string& path, std::string_view text, std::string& error, bool durable = true);
};

} // namespace gm
