/*
 * Joins the build's constants into one-line descriptions, leaving the commit out when its string
 * is empty.
 */
#include "base/Version.h"

namespace gunman {

std::string GameVersionLine() {
    std::string line = std::string("gunman ") + GameVersion();
    if (*GameCommit()) line += std::string(" (commit ") + GameCommit() + ")";
    return line;
}

std::string GameBuild() {
    std::string build = GameBuildType();
    if (*GameCommit()) build += std::string(", commit ") + GameCommit();
#if defined(__clang__)
    // Clang defines __GNUC__ too, so it has to be tested first.
    build += ", Clang " __clang_version__;
#elif defined(__GNUC__)
    build += ", GCC " __VERSION__;
#endif
    return build;
}

} // namespace gunman
