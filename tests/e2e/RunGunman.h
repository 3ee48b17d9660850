#pragma once
// Runs the game binary as a user would, with its output captured.
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace e2e {

struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string GunmanPath();
// extraEnv: "NAME=value" entries added to this process's environment for the run.
ProcessResult RunGunman(const std::vector<std::string>& args, const std::string& stdinText = "",
                        const std::vector<std::string>& extraEnv = {});

using gm::test::TempDir;

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);

} // namespace e2e
