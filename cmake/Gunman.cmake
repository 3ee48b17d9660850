include(GoogleTest)

# gunman_sources(OUT DIR): the .cpp files of DIR for this build (see gunman_library).
function(gunman_sources out dir)
  file(GLOB _all CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
  set(_src)
  foreach(f ${_all})
    if(f MATCHES "\\.web\\.cpp$")
      if(GUNMAN_WEB)
        list(APPEND _src ${f})
      endif()
    else()
      string(REGEX REPLACE "\\.cpp$" ".web.cpp" _web ${f})
      if(NOT (GUNMAN_WEB AND EXISTS ${_web}))
        list(APPEND _src ${f})
      endif()
    endif()
  endforeach()
  set(${out} ${_src} PARENT_SCOPE)
endfunction()

# gunman_library(NAME DIR [DEPS ...]): one static library of every .cpp in DIR. A file NAME.web.cpp is
# the browser build's NAME.cpp: it replaces that file there and is left out everywhere else.
function(gunman_library name dir)
  gunman_sources(_src ${dir})
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  if(ARGN)
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()

# gunman_game_library(NAME DEPS lib...): the game folder NAME/ as the library NAME. DEPS are the only
# folders (and engine libraries) its code may include and call; a call into any other game folder
# fails to link in the library's link check, so the folders cannot form a cycle. The library joins the
# game's list: the game's test program runs tests/NAME/ and every program links the library whole.
#   gunman_game_library(bosses DEPS characters combat game)
function(gunman_game_library name)
  cmake_parse_arguments(PARSE_ARGV 1 _g "" "" "DEPS")
  gunman_library(${name} ${name} ${_g_DEPS})
  target_precompile_headers(${name} REUSE_FROM engine_core)
  set_property(GLOBAL APPEND PROPERTY GUNMAN_GAME_LIBS ${name})

  # The link check: the whole library and its stated dependencies alone make a program.
  if(GUNMAN_WEB)
    return()
  endif()
  set(_main ${CMAKE_BINARY_DIR}/link_check_main.cpp)
  if(NOT EXISTS ${_main})
    file(WRITE ${_main} "int main() { return 0; }\n")
  endif()
  add_executable(link_check_${name} ${_main})
  target_link_libraries(link_check_${name} PRIVATE ${name})
  target_link_options(link_check_${name} PRIVATE
    "SHELL:-Wl,--whole-archive $<TARGET_FILE:${name}> -Wl,--no-whole-archive")
endfunction()

# The game's libraries, in the order they were declared (lowest first).
function(gunman_game_libs out)
  get_property(_libs GLOBAL PROPERTY GUNMAN_GAME_LIBS)
  set(${out} ${_libs} PARENT_SCOPE)
endfunction()

# The test programs share one precompiled header (GoogleTest and the common heavy headers), built
# once by this object library with the same definitions the tests get, and the test support library
# (tests/support) every test program links. cpp-httplib is compiled into the support library alone,
# behind its loopback server.
function(gunman_test_pch)
  file(WRITE ${CMAKE_BINARY_DIR}/gunman_test_pch.cpp "")
  add_library(gunman_test_pch OBJECT ${CMAKE_BINARY_DIR}/gunman_test_pch.cpp)
  target_link_libraries(gunman_test_pch PRIVATE engine_core GTest::gtest GTest::gmock)
  target_include_directories(gunman_test_pch PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  if(GUNMAN_SANITIZE)
    target_compile_definitions(gunman_test_pch PRIVATE GUNMAN_SANITIZED=1)
  endif()
  target_precompile_headers(gunman_test_pch PRIVATE <gtest/gtest.h> ${GUNMAN_COMMON_PCH})

  file(GLOB _src CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/support/*.cpp")
  add_library(gunman_test_support STATIC ${_src})
  target_link_libraries(gunman_test_support PUBLIC engine_platform gunman_build_paths GTest::gtest GTest::gmock PRIVATE PkgConfig::HTTPLIB)
  target_include_directories(gunman_test_support PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  if(GUNMAN_SANITIZE)
    target_compile_definitions(gunman_test_support PUBLIC GUNMAN_SANITIZED=1)
  endif()
endfunction()

# gunman_test(NAME DIRS [EACH_CASE [LONGEST filter]] [DEPS ...]): one GoogleTest program of every .cpp
# in tests/<dir> for each of DIRS (a ;-list), registered with CTest as one entry, or with EACH_CASE one
# entry a test case (so the cases run side by side and a slow or hanging one is named and timed out on
# its own). The cases the GoogleTest filter LONGEST names are started first: a fresh build has no
# timings from an earlier run for `ctest -j` to order by, and the longest case started last would end
# long after the rest.
function(gunman_test name dirs)
  cmake_parse_arguments(PARSE_ARGV 2 _t "EACH_CASE" "LONGEST" "")
  set(_deps ${_t_UNPARSED_ARGUMENTS})
  set(_src)
  foreach(dir ${dirs})
    file(GLOB _s CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp")
    list(APPEND _src ${_s})
  endforeach()
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  target_link_libraries(${name} PRIVATE ${_deps} gunman_test_support GTest::gtest GTest::gtest_main GTest::gmock)
  target_precompile_headers(${name} REUSE_FROM gunman_test_pch)
  gunman_link_whole(${name} ${_deps})
  # Texts are read in English whatever the machine's language (the language comes from the locale).
  if(_t_EACH_CASE AND _t_LONGEST)
    gtest_discover_tests(${name} TEST_FILTER "${_t_LONGEST}"
      PROPERTIES TIMEOUT 900 ENVIRONMENT "LC_ALL=C.UTF-8" COST 1000 DISCOVERY_TIMEOUT 120)
    gtest_discover_tests(${name} TEST_FILTER "-${_t_LONGEST}"
      PROPERTIES TIMEOUT 900 ENVIRONMENT "LC_ALL=C.UTF-8" DISCOVERY_TIMEOUT 120)
  elseif(_t_EACH_CASE)
    gtest_discover_tests(${name} PROPERTIES TIMEOUT 900 ENVIRONMENT "LC_ALL=C.UTF-8" DISCOVERY_TIMEOUT 120)
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 900 ENVIRONMENT "LC_ALL=C.UTF-8")
  endif()
endfunction()

# Components register themselves from their own .cpp files, which nothing else may reference: the
# programs link those libraries whole so no registration is dropped. INTERFACE, so the executables that
# link TARGET get it.
function(gunman_link_whole target)
  set(_opts)
  foreach(l ${ARGN})
    get_target_property(_type ${l} TYPE)
    if(_type STREQUAL "STATIC_LIBRARY")
      list(APPEND _opts $<TARGET_FILE:${l}>)
    endif()
  endforeach()
  if(_opts)
    # One SHELL: group, so the flags are not de-duplicated apart when several targets bring their own.
    list(JOIN _opts " " _files)
    set(_group "SHELL:-Wl,--whole-archive ${_files} -Wl,--no-whole-archive")
    get_target_property(_ttype ${target} TYPE)
    if(_ttype STREQUAL "EXECUTABLE")
      target_link_options(${target} PRIVATE "${_group}")
    else()
      target_link_options(${target} INTERFACE "${_group}")
    endif()
  endif()
endfunction()
