/*
 * Prepares everything a crash report needs while the game runs, so that the signal handler only
 * has to copy buffers to a file. Install sets the path, header, log listener and alternate stack
 * before it registers the handlers. From then on SetContext refreshes the header and the listener
 * fills a ring of log lines. OnFatalSignal writes these out with a backtrace and raises the signal
 * again under its default action. On a later start, Unannounced finds the newest report by
 * comparing file times with a marker file.
 */
#include "engine/platform/CrashReport.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace gm {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kHeaderBytes = 1024;
constexpr size_t kLines = 24;
constexpr size_t kLineBytes = 256;
constexpr const char* kSeenMarker = "crash-reports-seen";

// Everything the handler reads, formatted beforehand. The header has two buffers: the main thread
// writes the one not in use and then switches, so the handler never reads one half written.
struct Crash {
    char path[4096] = {};
    char header[2][kHeaderBytes] = {};
    std::atomic<int> headerInUse{0};
    std::string version, build;
    // The last log lines, a ring; next counts every line ever kept.
    char lines[kLines][kLineBytes] = {};
    // Never wraps to zero; the slot is this count modulo kLines.
    std::atomic<size_t> next{0};
    // Taken by the log listener only. The handler must not lock it, since the interrupted thread
    // could be the one holding it.
    std::mutex linesMutex;
    int listener = 0;
    volatile sig_atomic_t handling = 0;
    char altStack[64 * 1024];
};

Crash& State() {
    // Install calls this before any handler is registered, so the handler never has to construct
    // the object.
    static Crash crash;
    return crash;
}

// Uses write alone, with no allocation or stdio, because the handler calls it. Partial writes are
// continued; an error drops the rest of the text.
void Put(int fd, const char* text) {
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = ::write(fd, text, left);
        if (n <= 0) return;
        text += n;
        left -= static_cast<size_t>(n);
    }
}

const char* SignalName(int sig) {
    switch (sig) {
    case SIGSEGV: return "SIGSEGV (invalid memory access)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGFPE: return "SIGFPE (arithmetic fault)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGABRT: return "SIGABRT (abort)";
    }
    return "a fatal signal";
}

void OnFatalSignal(int sig, siginfo_t*, void*) {
    Crash& c = State();
    // A fault inside the handler itself ends the process at once.
    if (c.handling) {
        ::signal(sig, SIG_DFL);
        ::raise(sig);
        // The raised signal is blocked while its own handler runs, so this return is what lets it
        // be delivered.
        return;
    }
    c.handling = 1;
    const int fd = ::open(c.path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        Put(fd, c.header[c.headerInUse.load()]);
        Put(fd, "signal: ");
        Put(fd, SignalName(sig));
        Put(fd, "\n\nbacktrace:\n");
        void* frames[64];
        const int n = ::backtrace(frames, 64);
        ::backtrace_symbols_fd(frames, n, fd);
        Put(fd, "\nlast log lines:\n");
        const size_t next = c.next.load();
        // With 30 lines counted, i runs from 6 to 29 and reads slots 6 to 23, then 0 to 5, oldest
        // first. With 5 counted it starts at 0.
        for (size_t i = next > kLines ? next - kLines : 0; i < next; ++i) {
            Put(fd, c.lines[i % kLines]);
            Put(fd, "\n");
        }
        ::close(fd);
        Put(STDERR_FILENO, "gunman: the game crashed (");
        Put(STDERR_FILENO, SignalName(sig));
        Put(STDERR_FILENO, "); a report was written to ");
        Put(STDERR_FILENO, c.path);
        Put(STDERR_FILENO, "\n");
    } else {
        Put(STDERR_FILENO, "gunman: the game crashed; the crash report could not be written to ");
        Put(STDERR_FILENO, c.path);
        Put(STDERR_FILENO, "\n");
    }
    // The default action: the process ends as the signal means (and dumps core where that is on).
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void WriteHeader(std::string_view scene, int map) {
    Crash& c = State();
    // If buffer 0 is in use, buffer 1 is filled, and the store at the end publishes it once its
    // terminator is written. Two threads calling this at once would pick the same spare.
    const int spare = 1 - c.headerInUse.load();
    const std::string text = fmt::format("gunman crash report\nversion: {}\nbuild: {}\nscene: {}\nmap: {}\n",
                                         c.version, c.build, scene, map);
    // Longer text, such as a very long scene name, is cut to 1023 bytes to leave room for the
    // terminator.
    const size_t n = std::min(text.size(), kHeaderBytes - 1);
    std::memcpy(c.header[spare], text.data(), n);
    c.header[spare][n] = '\0';
    c.headerInUse.store(spare);
}

} // namespace

void CrashReport::Install(const std::string& folder, std::string_view version, std::string_view build) {
    Crash& c = State();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // The process id keeps apart two runs started in the same second.
    const std::string path = fmt::format("{}/crash-{}-{}.txt", folder, stamp, ::getpid());
    std::memset(c.path, 0, sizeof c.path);
    // At most 4095 bytes are copied, so the zeroing above always leaves a terminator.
    std::memcpy(c.path, path.data(), std::min(path.size(), sizeof c.path - 1));
    c.version = version;
    c.build = build.empty() ? "unknown" : std::string(build);
    WriteHeader("", -1);
    // A second Install keeps the listener already registered, so lines are not recorded twice.
    if (c.listener == 0)
        c.listener = Log::AddListener([](LogLevel, std::string_view line) {
            Crash& s = State();
            std::lock_guard lock(s.linesMutex);
            const size_t i = s.next.load();
            char* slot = s.lines[i % kLines];
            const size_t n = std::min(line.size(), kLineBytes - 1);
            std::memcpy(slot, line.data(), n);
            slot[n] = '\0';
            // The count moves only after the slot has its text and terminator, so a line is not
            // counted before it is complete.
            s.next.store(i + 1);
        });
    // backtrace() loads its unwinder on first use, which is not safe inside a handler: once now.
    void* warm[2];
    ::backtrace(warm, 2);
    // A stack of its own, so that running out of stack is reported too.
    stack_t stack{};
    stack.ss_sp = c.altStack;
    stack.ss_size = sizeof c.altStack;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // The empty mask leaves the other fatal signals deliverable during the handler, where the
    // handling flag catches them.
    sigemptyset(&action.sa_mask);
    for (int sig : kSignals) ::sigaction(sig, &action, nullptr);
}

void CrashReport::SetContext(std::string_view scene, int map) { WriteHeader(scene, map); }

std::string CrashReport::Path() { return State().path; }

std::string CrashReport::Unannounced(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path marker = fs::path(folder) / kSeenMarker;
    const auto seen = fs::last_write_time(marker, ec);
    // Without a readable marker time, every report in the folder is a candidate.
    const bool anySeen = !ec;
    fs::path newest;
    fs::file_time_type newestTime{};
    // A folder that cannot be opened gives an end iterator, so the loop is skipped and the result
    // is empty.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        std::error_code fileEc;
        if (!name.starts_with("crash-") || !name.ends_with(".txt") || !entry.is_regular_file(fileEc)) continue;
        const auto t = entry.last_write_time(fileEc);
        // With the marker at 9:00 and reports at 10:00 and 10:05, the 10:05 one is returned. The
        // marker then moves past both, so the 10:00 one is not told of later.
        if (fileEc || (anySeen && t <= seen) || (!newest.empty() && t <= newestTime)) continue;
        newest = entry.path();
        newestTime = t;
    }
    if (newest.empty()) return {};
    // The marker's time says which reports have been told of.
    std::ofstream(marker, std::ios::trunc) << "The crash reports up to this file's time have been told of.\n";
    // The later of the two times is used, so a report stamped ahead of the clock still counts as
    // told of.
    fs::last_write_time(marker, std::max(newestTime, fs::file_time_type::clock::now()), ec);
    return newest.string();
}

} // namespace gm
