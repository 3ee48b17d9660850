#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace gm::test {

// A fresh folder of its own under the system's temporary folder (mkdtemp, so two test runs on one
// machine never share one), removed with everything in it when the object goes.
class TempDir {
public:
    explicit TempDir(std::string_view prefix = "gunman");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

    // Writes text to a file under the folder (making its parent folders) and returns its path.
    std::string Write(const std::string& name, std::string_view text) const;
    std::string Read(const std::string& name) const;

    // Names of the entries in the folder that start with prefix.
    std::vector<std::string> Matching(const std::string& prefix) const;

private:
    std::filesystem::path path_;
};

} // namespace gm::test
