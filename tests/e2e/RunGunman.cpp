/*
 * Starts a program as a child process with its standard streams tied to files in a temporary
 * directory, waits for it under a deadline, and returns its exit code and text. RunGunman puts the
 * game's path before the arguments and leaves the rest to RunCommand. Files instead of pipes mean
 * the child can print any amount without blocking on a reader. Input must be written before the
 * spawn, and output is read after the wait.
 */
#include "e2e/RunGunman.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include "engine/content/BuildPaths.h"

extern char** environ;

namespace e2e {

std::string GunmanPath() { return std::string(gm::build::BinaryDir()) + "/app/gunman"; }

ProcessResult RunGunman(const std::vector<std::string>& args, const std::string& stdinText,
                        const std::vector<std::string>& extraEnv, std::chrono::milliseconds timeout) {
    std::vector<std::string> argv = {GunmanPath()};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunCommand(argv, stdinText, extraEnv, timeout);
}

ProcessResult RunCommand(const std::vector<std::string>& command, const std::string& stdinText,
                         const std::vector<std::string>& extraEnv, std::chrono::milliseconds timeout) {
    TempDir io;
    WriteFile(io.File("in"), stdinText);
    std::vector<std::string> argv = command;
    std::vector<char*> cargs;
    // These pointers lead into argv's strings, so argv must not change from here until the spawn.
    for (auto& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    std::vector<std::string> envCopy(extraEnv);
    std::vector<char*> env;
    // An entry of extraEnv replaces this process's variable of the same name.
    auto replaced = [&](const char* entry) {
        const std::string_view name(entry, std::strcspn(entry, "="));
        // The '=' check keeps a shared prefix from matching: with LANG=C inherited, an extra
        // LANGUAGE=en has 'U' after "LANG" and replaces nothing.
        for (const auto& e : envCopy)
            if (e.size() > name.size() && e.compare(0, name.size(), name) == 0 && e[name.size()] == '=') return true;
        return false;
    };
    for (char** e = environ; *e; ++e)
        if (!replaced(*e)) env.push_back(*e);
    for (auto& e : envCopy) env.push_back(e.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, io.File("in").c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, io.File("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, io.File("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    ProcessResult result;
    // If the spawn fails, exitCode keeps its default of -1.
    if (posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, cargs.data(), env.data()) == 0) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        int status = 0;
        for (;;) {
            const pid_t done = waitpid(pid, &status, WNOHANG);
            // Zero means the child is still running, and an interrupted wait is tried again.
            if (done == pid || (done < 0 && errno != EINTR)) break;
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                // The blocking wait reaps the killed child, leaving no zombie, and fills in
                // status.
                waitpid(pid, &status, 0);
                result.timedOut = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // An exit with 3 gives 3; a SIGKILL, signal 9, gives 137.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = ReadFile(io.File("out"));
    result.err = ReadFile(io.File("err"));
    if (result.timedOut) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(timeout).count();
        // Added after err is read back, since that assignment would overwrite it.
        result.err += "\n[e2e] the run was killed: it had not ended after " + std::to_string(ms) + " ms\n";
    }
    return result;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    // A missing or empty file inserts nothing, so the result is an empty string.
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the caller goes on.
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace e2e
