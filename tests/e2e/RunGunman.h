#pragma once
// Runs the game binary as a user would, with its output captured.
#include <string>
#include <vector>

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

// A fresh folder under the system's temporary folder, removed at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);

} // namespace e2e
