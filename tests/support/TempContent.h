#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "support/TempDir.h"

namespace gm::test {

// A content folder of a test's own: the content root while the object lives. Afterwards the default
// content root is back and nothing loaded from the folder stays cached.
class TempContent {
public:
    TempContent();
    ~TempContent();
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    const std::filesystem::path& Root() const { return dir_.Path(); }
    // Writes a file under the root (making its folders); returns its path.
    std::string Write(const std::string& rel, std::string_view text) const { return dir_.Write(rel, text); }

private:
    TempDir dir_{"gunman-content"};
};

} // namespace gm::test
