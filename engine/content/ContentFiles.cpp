/*
 * Lists the files with a given extension below a folder, going through subfolders and links.
 * Folder and Entry call each other for each level, and both write straight into the caller's
 * lists. A problem ends the work on that entry alone and the walk goes on with the next, so one
 * run reports as many as it can.
 */
#include "engine/content/ContentFiles.h"

#include <algorithm>
#include <system_error>

namespace gm {
namespace {

namespace fs = std::filesystem;

// Deeper than any content folder; a chain of folder links stops here instead of running the stack out.
constexpr int kMaxFolderDepth = 32;

struct Walk {
    std::string_view extension;
    std::vector<fs::path>& files;
    std::vector<std::string>& problems;
    std::vector<fs::path> open;  // the real paths of the folders being walked, outermost first

    void Problem(const fs::path& p, const std::string& what) { problems.push_back(p.string() + ": " + what); }

    void Folder(const fs::path& dir, int depth) {
        std::error_code ec;
        // The canonical path has links resolved, so a folder reached through a link compares equal
        // to itself. With a link in a/b that points back to a, the second visit to a finds its
        // real path still open.
        fs::path real = fs::canonical(dir, ec);
        if (ec) return Problem(dir, "the folder cannot be read (" + ec.message() + ")");
        // Compares with the folders open above this one and not with all visited ones, so two
        // links to one folder are both walked and its files are listed under both names.
        if (std::find(open.begin(), open.end(), real) != open.end())
            return Problem(dir, "a symlink loop (the folder contains itself)");
        // The starting folder has depth 0, so depth 32 is still read and 33 is refused.
        if (depth > kMaxFolderDepth) return Problem(dir, "folders nest too deep");
        fs::directory_iterator it(dir, ec);
        if (ec) return Problem(dir, "the folder cannot be read (" + ec.message() + ")");
        // Pushed after the last early return, which keeps it paired with the pop at the end.
        open.push_back(real);
        std::vector<fs::path> entries;
        // A failed increment turns the iterator into the end one, so the loop stops and ec holds
        // the reason. Entries read before that are still walked.
        for (; it != fs::directory_iterator(); it.increment(ec)) entries.push_back(it->path());
        if (ec) Problem(dir, "the folder cannot be read to the end (" + ec.message() + ")");
        // The system returns entries in no fixed order; sorting keeps the order of problems the
        // same from run to run.
        std::sort(entries.begin(), entries.end());
        for (const fs::path& p : entries) Entry(p, depth);
        open.pop_back();
    }

    void Entry(const fs::path& p, int depth) {
        const bool wanted = p.extension() == extension;
        std::error_code ec;
        // Describes the link itself, while the status call below follows it; both are needed to
        // tell a dangling link from other failures.
        const fs::file_status own = fs::symlink_status(p, ec);
        if (ec) return Problem(p, "cannot be read (" + ec.message() + ")");
        const fs::file_status st = fs::status(p, ec);
        if (ec || !fs::exists(st)) {
            // A link to nothing is harmless unless it stands where content is looked for.
            const bool dangling = ec == std::errc::no_such_file_or_directory || (!ec && !fs::exists(st));
            // A dangling link called "notes" is passed over, while a dangling "map.json" is
            // reported when ".json" is wanted.
            if (wanted || !dangling || !fs::is_symlink(own))
                Problem(p, dangling ? std::string("a link to nothing") : "cannot be read (" + ec.message() + ")");
            return;
        }
        // Tested before the extension, so a folder named "old.json" is walked like any other.
        if (fs::is_directory(st)) return Folder(p, depth + 1);
        if (!wanted) return;
        // Opening a FIFO to read can block until something writes to it, so such entries are never
        // handed on as files.
        if (!fs::is_regular_file(st)) return Problem(p, "not a regular file");
        files.push_back(p);
    }
};

} // namespace

std::vector<fs::path> ContentFiles::Under(const fs::path& folder, std::string_view extension,
                                          std::vector<std::string>& problems) {
    std::vector<fs::path> files;
    std::error_code ec;
    // Asks about the link itself, so a folder that is a dangling link goes on to the walk and
    // becomes a problem, while a missing one returns empty.
    if (!fs::exists(fs::symlink_status(folder, ec))) return files;
    Walk walk{extension, files, problems, {}};
    walk.Folder(folder, 0);
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace gm
