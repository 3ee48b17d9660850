/*
 * Runs an Xvfb child process, learns its display number through a pipe and points this process's
 * DISPLAY at it. Start returns only once the number has arrived or the attempt has failed, so a
 * caller can open windows straight after success. Stop ends and reaps the child, and Shared keeps
 * one instance for the whole program.
 */
#include "XvfbDisplay.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace gm::test {

bool XvfbDisplay::Start(std::string& error) {
    int fds[2];
    if (pipe(fds) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    // -displayfd: the server picks a free display number and writes it back once it is ready.
    const std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x1024x24", "-nolisten", "tcp", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy closed, only the child holds the write end, so its early exit ends
    // the read instead of running out the wait.
    close(fds[1]);
    // posix_spawnp returns its error number, hence rc rather than errno below.
    if (rc != 0) {
        close(fds[0]);
        pid_ = -1;
        error = std::string("cannot start Xvfb: ") + std::strerror(rc);
        return false;
    }
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // Only polls without data add to the 20 s limit, 80 of them at 250 ms. Reads may split the
    // number, so they accumulate until a newline.
    for (int waited = 0; waited < 20000 && number.find('\n') == std::string::npos;) {
        if (poll(&p, 1, 250) <= 0) {
            waited += 250;
            continue;
        }
        char buffer[32];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        number.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
    if (number.empty()) {
        error = "Xvfb did not report a display";
        Stop();
        return false;
    }
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    return true;
}

void XvfbDisplay::Stop() {
    // A pid of 0 or -1 would make kill signal a whole group or many processes.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

XvfbDisplay* XvfbDisplay::Shared(std::string& error) {
    static std::unique_ptr<XvfbDisplay> shared;
    static bool tried = false;
    static std::string failure;
    // A failed start is not repeated: later calls get null and the stored reason at once.
    if (!tried) {
        tried = true;
        auto d = std::make_unique<XvfbDisplay>();
        if (d->Start(failure)) shared = std::move(d);
    }
    error = failure;
    return shared.get();
}

} // namespace gm::test
