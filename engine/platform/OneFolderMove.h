#pragma once
// Earlier versions kept everything in the data folder. On start the files that now have a folder of
// their own move there: settings.json to the config folder, the remote-configuration copy and the
// downloaded images to the cache folder (saved data and the analytics queue stay where they were).
// Nothing a player made is lost: when a file is in both places the newer one is kept in the new
// place and the other beside it as <name>.old (a cached copy is simply the newer one).
#include <string>

namespace gm {

class OneFolderMove {
public:
    // Moves what is left in the data folder; nothing when the run keeps one folder (--data-dir) or
    // the homes are one folder. Each move is logged. The number of files moved.
    static int Run();

    // Moves `from` to `to` in one step: a rename on one file system; across file systems a copy
    // beside `to` that reaches the disk and is then renamed, after which `from` goes. `to` must not
    // exist. False with `error` set, and `from` untouched, when a step fails.
    static bool MoveFile(const std::string& from, const std::string& to, std::string& error);
};

} // namespace gm
