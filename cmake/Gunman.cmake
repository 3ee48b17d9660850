# gunman_library(NAME DIR [DEPS ...]): one static library of every .cpp in DIR.
function(gunman_library name dir)
  file(GLOB _src CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
  if(NOT _src)
    # A folder whose code has not been written yet still gives a library, so dependents link.
    set(_src "${CMAKE_BINARY_DIR}/empty_${name}.cpp")
    file(WRITE ${_src} "")
  endif()
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  if(ARGN)
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()

# The test programs share one precompiled header (GoogleTest and the common heavy headers), built
# once by this object library with the same definitions the tests get.
function(gunman_test_pch)
  file(WRITE ${CMAKE_BINARY_DIR}/gunman_test_pch.cpp "")
  add_library(gunman_test_pch OBJECT ${CMAKE_BINARY_DIR}/gunman_test_pch.cpp)
  target_link_libraries(gunman_test_pch PRIVATE engine_core GTest::gtest GTest::gmock)
  target_include_directories(gunman_test_pch PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(gunman_test_pch PRIVATE GUNMAN_SOURCE_CONTENT="${GUNMAN_SOURCE_CONTENT}"
    GUNMAN_BINARY_DIR="${CMAKE_BINARY_DIR}")
  target_precompile_headers(gunman_test_pch PRIVATE <gtest/gtest.h> ${GUNMAN_COMMON_PCH})
endfunction()

# gunman_test(NAME DIRS [DEPS ...]): one GoogleTest program of every .cpp in tests/<dir> for each of
# DIRS (a ;-list), registered with CTest.
function(gunman_test name dirs)
  set(_src)
  foreach(dir ${dirs})
    file(GLOB _s CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp")
    list(APPEND _src ${_s})
  endforeach()
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_precompile_headers(${name} REUSE_FROM gunman_test_pch)
  target_compile_definitions(${name} PRIVATE GUNMAN_SOURCE_CONTENT="${GUNMAN_SOURCE_CONTENT}"
    GUNMAN_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gunman_link_whole(${name} ${ARGN})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 900)
endfunction()

# Components register themselves from their own .cpp files, which nothing else may reference: the
# programs link those libraries whole so no registration is dropped. INTERFACE, so the executables that
# link TARGET get it.
function(gunman_link_whole target)
  set(_opts)
  foreach(l ${ARGN})
    if(TARGET ${l})
      get_target_property(_type ${l} TYPE)
      if(_type STREQUAL "STATIC_LIBRARY")
        list(APPEND _opts $<TARGET_FILE:${l}>)
      endif()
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
