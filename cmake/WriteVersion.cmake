# Writes the version source (OUT) from VERSION and the commit the tree was built from, when git knows
# one; run at every build, it rewrites the file only when its text changes, so a build with no new
# commit compiles nothing.
#   cmake -DVERSION=1.0.0 -DBUILD_TYPE=Release -DSOURCE_DIR=... -DOUT=... -P WriteVersion.cmake
set(commit "")
find_program(GIT git)
if(GIT)
  execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --short=12 HEAD
    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  if(failed)
    set(commit "")
  elseif(commit)
    execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} status --porcelain --untracked-files=no
      OUTPUT_VARIABLE changes OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(changes)
      string(APPEND commit "-modified")
    endif()
  endif()
endif()
set(text "// Generated at build time (cmake/WriteVersion.cmake).
#include \"base/Version.h\"

namespace gunman {

const char* GameVersion() { return \"${VERSION}\"; }
const char* GameCommit() { return \"${commit}\"; }
const char* GameBuildType() { return \"${BUILD_TYPE}\"; }

} // namespace gunman
")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
else()
  set(old "")
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
