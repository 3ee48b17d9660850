#pragma once
// The walk of a content folder. Every filesystem call takes an error code: a symlink loop, a folder
// that cannot be read or an entry that is not a file becomes a problem naming it, never an exception.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace gm {

class ContentFiles {
public:
    // The files under `folder` (in its subfolders too, through symlinked folders) whose names end in
    // `extension`, sorted. Each entry that cannot be walked or read adds one line to `problems`: a
    // symlink loop, a link to nothing, a folder without read permission, a ".json" that is a FIFO or
    // a device. A missing `folder` has no files and no problem.
    static std::vector<std::filesystem::path> Under(const std::filesystem::path& folder, std::string_view extension,
                                                    std::vector<std::string>& problems);
};

} // namespace gm
