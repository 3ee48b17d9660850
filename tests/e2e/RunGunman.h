#pragma once
// Runs the game binary as a user would, with its output captured.
#include <chrono>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace e2e {

struct ProcessResult {
    int exitCode = -1;  // 128 + the signal when a signal ended it
    bool timedOut = false;
    std::string out;
    std::string err;
};

// The longest one run of the game may take before it is killed (SIGKILL) and reported as timed out:
// a run that hangs fails its own test instead of holding up the whole suite. The sanitizer build
// plays many times slower.
#ifdef GUNMAN_SANITIZED
inline constexpr std::chrono::seconds kRunTimeout{600};
#else
inline constexpr std::chrono::seconds kRunTimeout{180};
#endif

std::string GunmanPath();
// extraEnv: "NAME=value" entries added to (or replacing those of) this process's environment for the run.
ProcessResult RunGunman(const std::vector<std::string>& args, const std::string& stdinText = "",
                        const std::vector<std::string>& extraEnv = {},
                        std::chrono::milliseconds timeout = kRunTimeout);

// Any program, looked up on PATH when the name has no slash.
ProcessResult RunCommand(const std::vector<std::string>& argv, const std::string& stdinText = "",
                         const std::vector<std::string>& extraEnv = {},
                         std::chrono::milliseconds timeout = kRunTimeout);

using gm::test::TempDir;

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);

} // namespace e2e
