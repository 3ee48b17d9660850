#pragma once
// What a crash leaves behind: on a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) the game
// writes a report to its state folder - version, build, the scene and map of the moment, a backtrace
// and the last log lines - says on stderr where it is, and ends as the signal would have ended it.
// The next start says once that a report is waiting.
//
// The handler does only what is safe in a signal handler (write(2) and backtrace_symbols_fd): the
// report's header and the last log lines are kept formatted in fixed buffers while the game runs.
#include <string>
#include <string_view>

namespace gm {

class CrashReport {
public:
    // Installs the handlers; a report goes to folder/crash-<date>-<time>-<pid>.txt.
    static void Install(const std::string& folder, std::string_view version, std::string_view build);
    // The scene and map of the moment, for the report (the main thread, whenever either changes).
    static void SetContext(std::string_view scene, int map);
    // The report file a crash of this run would write; empty before Install.
    static std::string Path();

    // A report an earlier run left in `folder` that no start has told of yet, newest first; telling
    // of it is the caller's (it is not told of again). Empty when there is none.
    static std::string Unannounced(const std::string& folder);
};

} // namespace gm
