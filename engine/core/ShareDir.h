#pragma once
// The game's read-only files: <prefix>/share/gunman, found from the program's own place
// (<prefix>/bin/gunman), so that an installed game, an unpacked archive and the build tree (whose
// programs sit one folder below share/gunman too) all work without naming a folder at build time.
#include <filesystem>
#include <string_view>

namespace gm {

class ShareDir {
public:
    // The environment variable that names another content folder (--content overrides it).
    static constexpr std::string_view kContentVariable = "GUNMAN_CONTENT";

    // <folder of the running program>/../share/gunman.
    static std::filesystem::path Path();
    // $GUNMAN_CONTENT when set, else Path()/content.
    static std::filesystem::path Content();
    // The pictures made from the vector icons of content/icons when the game is built.
    static std::filesystem::path Icons();

    // The share folder of a program at `exe`.
    static std::filesystem::path ForProgram(const std::filesystem::path& exe);
};

} // namespace gm
