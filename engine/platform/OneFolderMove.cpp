/*
 * Moves settings and cached files out of the data folder into the folders they now belong to. Run
 * sorts the files by name into two groups, makes each target folder and passes the files on one by
 * one; MoveOne settles what happens when the target already has a file of that name, and MoveFile
 * does the move itself. Failures are logged and do not stop the remaining files.
 */
#include "engine/platform/OneFolderMove.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DataDir.h"

namespace gm {
namespace {

namespace fs = std::filesystem;

// fsync works on an open descriptor, so the path is opened just for this. With O_DIRECTORY it
// flushes a folder's entries, which is what makes a rename last through a crash.
bool Sync(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Equal times, or a time that cannot be read, give false, and the copy in the new folder then
// counts as the one to keep.
bool Newer(const fs::path& a, const fs::path& b) {
    std::error_code ea, eb;
    const auto ta = fs::last_write_time(a, ea), tb = fs::last_write_time(b, eb);
    return !ea && !eb && ta > tb;
}

// One file of the old layout to its new folder. keepOlder: the one not kept at the new place stays as
// <name>.old there (a player's file); else it goes (a cached copy).
void MoveOne(const fs::path& from, const fs::path& folder, bool keepOlder, int& moved) {
    const fs::path to = folder / from.filename();
    std::string error;
    std::error_code ec;
    if (!fs::exists(to, ec)) {
        if (!OneFolderMove::MoveFile(from, to, error)) {
            Log::Errorf("Cannot move {} to {}: {}; it is read where it is", from.string(), to.string(), error);
            return;
        }
        Log::Infof("Moved {} to {}", from.string(), to.string());
        ++moved;
        return;
    }
    // In both places: the newer is the one to keep.
    const bool oldIsNewer = Newer(from, to);
    if (!keepOlder) {
        if (oldIsNewer) {
            fs::rename(to, to.string() + ".part", ec);
            if (!ec && OneFolderMove::MoveFile(from, to, error)) {
                fs::remove(to.string() + ".part", ec);
                ++moved;
            } else if (!ec) {
                fs::rename(to.string() + ".part", to, ec);
            }
        } else {
            // This copy is deleted rather than moved, so it does not add to the count.
            fs::remove(from, ec);
        }
        return;
    }
    const fs::path aside = to.string() + ".old";
    // A rename would silently replace an existing .old file, so with one there nothing is touched,
    // and the warning returns on each run until it is settled by hand.
    if (fs::exists(aside, ec)) {
        Log::Warningf("{} is also in {}; both are kept (move or remove {} to settle it)", from.filename().string(),
                      folder.string(), aside.string());
        return;
    }
    // When the old place has the newer file, the target is set aside first, because the second
    // move needs its name free.
    const bool done = oldIsNewer ? (OneFolderMove::MoveFile(to, aside, error) && OneFolderMove::MoveFile(from, to, error))
                                 : OneFolderMove::MoveFile(from, aside, error);
    if (!done) {
        Log::Errorf("Cannot move {} to {}: {}", from.string(), folder.string(), error);
        return;
    }
    ++moved;
    Log::Infof("Moved {} to {}; the older of the two copies is kept as {}", from.string(), to.string(), aside.string());
}

} // namespace

bool OneFolderMove::MoveFile(const std::string& from, const std::string& to, std::string& error) {
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    // Only a move between file systems is worth a copy; any other error would most likely stop the
    // copy too.
    if (errno != EXDEV) {
        error = std::strerror(errno);
        return false;
    }
    // Another file system: a full copy reaches the disk under a temporary name first.
    const std::string part = to + ".part";
    std::error_code ec;
    fs::copy_file(from, part, fs::copy_options::overwrite_existing, ec);
    // The data is flushed before the rename, so the final name does not appear on a half-written
    // file.
    if (ec || !Sync(part, O_RDONLY) || ::rename(part.c_str(), to.c_str()) != 0) {
        // The message is taken before the clean-up, which overwrites ec.
        error = ec ? ec.message() : std::strerror(errno);
        fs::remove(part, ec);
        return false;
    }
    // The folder's new entry is flushed before the original is deleted.
    Sync(fs::path(to).parent_path().string(), O_RDONLY | O_DIRECTORY);
    fs::remove(from, ec);
    return true;
}

int OneFolderMove::Run() {
    if (DataDir::IsOneFolder()) return 0;
    const fs::path data = DataDir::Path(DataKind::Data);
    std::error_code ec;
    if (!fs::is_directory(data, ec)) return 0;
    struct Target {
        DataKind kind;
        std::vector<fs::path> files;
        bool keepOlder;
    };
    Target config{DataKind::Config, {}, true}, cache{DataKind::Cache, {}, false};
    // The names are collected first and moved afterwards, since changing a folder while iterating
    // over it leaves open which entries are seen.
    for (const auto& entry : fs::directory_iterator(data, ec)) {
        const std::string name = entry.path().filename().string();
        std::error_code fileEc;
        if (!entry.is_regular_file(fileEc)) continue;
        if (name == "settings.json") config.files.push_back(entry.path());
        else if (name == "remote_config.json" || (name.starts_with("image_") && name.ends_with(".dat")))
            cache.files.push_back(entry.path());
    }
    int moved = 0;
    for (Target* target : {&config, &cache}) {
        if (target->files.empty()) continue;
        const fs::path folder = DataDir::Path(target->kind);
        // If both are one folder, each file would meet itself as the copy already there, and a
        // cached one would be deleted. A folder that does not exist yet gives false and goes on to
        // be made.
        if (fs::equivalent(folder, data, ec)) continue;
        std::string error;
        if (!DataDir::Ensure(target->kind, &error)) {
            Log::Errorf("Cannot make {}: {}; the files stay in {}", folder.string(), error, data.string());
            continue;
        }
        for (const fs::path& file : target->files) MoveOne(file, folder, target->keepOlder, moved);
    }
    return moved;
}

} // namespace gm
