#pragma once
// This build's version ("1.2.0", from the project's one version in CMakeLists.txt) and the commit it
// was built from ("" when built outside git; "-modified" follows a commit with local changes).
#include <string>

namespace gunman {

const char* GameVersion();
const char* GameCommit();
// CMake's build type ("Release", "RelWithDebInfo", ...).
const char* GameBuildType();
// "gunman 1.2.0 (commit 0123456789ab)", without the commit part when there is none.
std::string GameVersionLine();
// "Release, commit 0123456789ab, GCC 12.2.0": what the crash report says of the build.
std::string GameBuild();

} // namespace gunman
