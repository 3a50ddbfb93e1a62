# Helpers that give every folder of the suite the same shape: one static library of the
# folder's sources, and one test executable of its tests/ folder.

# verta_unity_batches(<target> <batch>)
# Compiles the target's sources <batch> files to a translation unit. Included into a batch, a
# source is taken for a header: GCC then warns of every class (a test fixture, a lambda) that
# holds a type of the source's anonymous namespace, which is no fault there.
function(verta_unity_batches target batch)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
endfunction()

# verta_library_unity(<target>)
# With VERTA_UNITY_LIBS, the library's sources are compiled in batches of VERTA_UNITY_LIBS_BATCH
# files, one translation unit each: the standard headers, most of a source's compile time, are
# parsed once a batch instead of once a file. The sources compile file by file as well (the
# option is off by default): a name private to one file (anonymous namespace, static) is unique
# within its library, so that no batch meets two of one name, and a macro a source defines for
# itself is undefined at its end.
option(VERTA_UNITY_LIBS "Compile each library's sources in batches (one translation unit a batch)" OFF)
set(VERTA_UNITY_LIBS_BATCH 8 CACHE STRING "Library sources in one translation unit with VERTA_UNITY_LIBS")
function(verta_library_unity target)
  if(VERTA_UNITY_LIBS)
    verta_unity_batches(${target} ${VERTA_UNITY_LIBS_BATCH})
  endif()
endfunction()

# verta_library(<target> [DEPS <targets>...] [PUBLIC_LIBS <libs>...] [LONG_TESTS <filter>])
# Builds the .cpp files of the current folder into a static library. Headers are included
# as "common/platform/text.h": the source root is on the include path. LONG_TESTS: see
# verta_tests.
function(verta_library target)
  cmake_parse_arguments(ARG "" "LONG_TESTS" "DEPS;PUBLIC_LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    verta_library_unity(${target})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} ${ARG_PUBLIC_LIBS})
    # The calculation keeps single-precision results in the order it writes them: no fused
    # multiply-add may merge two roundings into one.
    if(CMAKE_CURRENT_SOURCE_DIR MATCHES "^${PROJECT_SOURCE_DIR}/calculation/")
      target_compile_options(${target} PRIVATE -ffp-contract=off)
    endif()
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS} ${ARG_PUBLIC_LIBS})
  endif()
  verta_tests(${target} LONG_TESTS "${ARG_LONG_TESTS}")
endfunction()

# verta_discover_tests(<executable> <label> [LONG_TESTS <filter>])
# Registers the GoogleTest tests of the executable, headless, under the label. The tests that
# LONG_TESTS names (a GoogleTest filter, patterns joined by ':') run whole chains of the
# built programs, or one step on more records than 16 bits count: they get a timeout of their own, verta_long_test_timeout seconds, so that
# each stays under a tenth of its timeout when run alone; the others keep the run's.
set(verta_long_test_timeout 900)
function(verta_discover_tests executable label)
  cmake_parse_arguments(ARG "" "LONG_TESTS" "" ${ARGN})
  if(ARG_LONG_TESTS)
    gtest_discover_tests(${executable} DISCOVERY_MODE PRE_TEST TEST_FILTER "-${ARG_LONG_TESTS}"
      PROPERTIES ENVIRONMENT "VERTA_HEADLESS=1" LABELS ${label})
    # COST: ctest starts the costliest first, so that no core waits on a long test at the end
    # of the run; a fresh clone has no cost data of an earlier run to go by.
    gtest_discover_tests(${executable} DISCOVERY_MODE PRE_TEST TEST_FILTER "${ARG_LONG_TESTS}"
      PROPERTIES ENVIRONMENT "VERTA_HEADLESS=1" LABELS ${label} TIMEOUT ${verta_long_test_timeout} COST 100)
  else()
    gtest_discover_tests(${executable} DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "VERTA_HEADLESS=1" LABELS ${label})
  endif()
endfunction()

# verta_test_unity(<target>)
# With VERTA_UNITY_TESTS, the test sources of the target are compiled in batches of
# VERTA_UNITY_TESTS_BATCH files, one translation unit each: GoogleTest's headers and the
# standard library are parsed once a batch instead of once a file, most of a test build's time.
option(VERTA_UNITY_TESTS "Compile each test program's sources in batches (one translation unit a batch)" OFF)
set(VERTA_UNITY_TESTS_BATCH 8 CACHE STRING "Test sources in one translation unit with VERTA_UNITY_TESTS")
function(verta_test_unity target)
  if(VERTA_UNITY_TESTS)
    verta_unity_batches(${target} ${VERTA_UNITY_TESTS_BATCH})
  endif()
endfunction()

# verta_test_paths(<target> <name>...)
# Defines each name for the test target as the path of that name in this build (the source
# folder, the helper programs' folder, a program), read at run time from one small generated
# file (verta_test_path_values) rather than written into the target's compile commands: the
# test sources then compile alike in every clone of the project, and the compiler cache gives
# a fresh clone what another clone compiled. Every name and its path: verta_test_path_values.
function(verta_test_paths target)
  foreach(name ${ARGN})
    target_compile_definitions(${target} PRIVATE "${name}=verta_test_path(\"${name}\")")
  endforeach()
  target_compile_options(${target} PRIVATE "SHELL:-include ${PROJECT_SOURCE_DIR}/common/platform/tests/test_paths.h")
  target_link_libraries(${target} PRIVATE verta_test_paths)
endfunction()

# verta_test_path_values(<name> <path> ...)
# The paths verta_test_paths gives by name: written (generator expressions evaluated) into
# the source of the library verta_test_paths, the one file that differs between clones.
function(verta_test_path_values)
  set(rows "")
  set(args ${ARGN})
  while(args)
    list(POP_FRONT args name path)
    string(APPEND rows "    {\"${name}\", R\"verta(${path})verta\"},\n")
  endwhile()
  set(source ${PROJECT_BINARY_DIR}/verta_test_paths.cpp)
  file(GENERATE OUTPUT ${source} CONTENT "// Generated by verta_test_path_values: the paths of this build the tests name.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include \"common/platform/tests/test_paths.h\"

namespace {
struct Row {
  const char* name;
  const char* path;
};
const Row kRows[] = {
${rows}};
}  // namespace

const char* verta_test_path(const char* name) {
  for (const Row& r : kRows)
    if (std::strcmp(r.name, name) == 0) return r.path;
  std::fprintf(stderr, \"verta_test_path: no path is named %s\\n\", name);
  std::abort();
}
")
  add_library(verta_test_paths STATIC ${source})
  target_include_directories(verta_test_paths PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# verta_tests(<target> [LIBS <libs>...] [LONG_TESTS <filter>])
# Builds tests/*.cpp of the current folder into <target>_tests, linked with <target> and
# GoogleTest. Test helper programs in tests/helpers/*.cpp become executables of their own,
# named <target>_<file>, whose paths the tests find through VERTA_TEST_BIN. LONG_TESTS: see
# verta_discover_tests.
function(verta_tests target)
  if(NOT VERTA_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "LONG_TESTS" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  file(GLOB helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/helpers/*.cpp)
  set(helper_targets)
  foreach(helper ${helpers})
    get_filename_component(stem ${helper} NAME_WE)
    add_executable(${target}_${stem} ${helper})
    target_link_libraries(${target}_${stem} PRIVATE ${target} ${ARG_LIBS})
    set_target_properties(${target}_${stem} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/testbin)
    list(APPEND helper_targets ${target}_${stem})
  endforeach()
  if(tests)
    add_executable(${target}_tests ${tests})
    verta_test_unity(${target}_tests)
    target_link_libraries(${target}_tests PRIVATE ${target} ${ARG_LIBS} GTest::gtest GTest::gtest_main)
    verta_test_paths(${target}_tests VERTA_TEST_BIN VERTA_SOURCE_DIR)
    if(helper_targets)
      add_dependencies(${target}_tests ${helper_targets})
    endif()
    verta_discover_tests(${target}_tests ${target} LONG_TESTS "${ARG_LONG_TESTS}")
  endif()
endfunction()

# verta_fuzz_target(<library> <name> [LIBS <libs>...])
# A fuzz target of the current folder: tests/fuzz/<name>.cpp defines libFuzzer's entry point
# LLVMFuzzerTestOneInput and drives <library>; tests/fuzz/<name>/ holds its seed corpus (at
# least one file). Call it after verta_library. In the test build the target is compiled
# into <library>_tests under its own name, and the test FuzzCorpus.<name> feeds it every seed
# (a crash, a sanitizer report or a failed VERTA_FUZZ_CHECK fails the test). In the fuzz
# build (VERTA_FUZZ, scripts/fuzz.sh) it becomes the libFuzzer program fuzz_<name>. Names
# are unique across the suite.
function(verta_fuzz_target library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/tests/fuzz/${name}.cpp)
  set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/tests/fuzz/${name})
  if(VERTA_FUZZ)
    add_executable(fuzz_${name} ${source})
    target_link_libraries(fuzz_${name} PRIVATE ${library} ${ARG_LIBS})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    return()
  endif()
  if(NOT VERTA_TESTS)
    return()
  endif()
  if(NOT TARGET ${library}_tests)
    message(FATAL_ERROR "verta_fuzz_target(${name}): ${library} has no tests/ executable")
  endif()
  set(replay ${CMAKE_CURRENT_BINARY_DIR}/fuzz_${name}_replay.cpp)
  file(CONFIGURE OUTPUT ${replay} CONTENT [[
// Generated by verta_fuzz_target: replays the seed corpus of the fuzz target @name@.
#include "common/fuzz/fuzz_replay.h"

extern "C" int verta_fuzz_@name@(const uint8_t* data, size_t size);

TEST(FuzzCorpus, @name@) { verta_fuzz_replay(verta_fuzz_@name@, "@corpus@"); }
]] @ONLY)
  set_source_files_properties(${source} TARGET_DIRECTORY ${library}_tests PROPERTIES COMPILE_DEFINITIONS LLVMFuzzerTestOneInput=verta_fuzz_${name})
  target_sources(${library}_tests PRIVATE ${source} ${replay})
  if(ARG_LIBS)
    target_link_libraries(${library}_tests PRIVATE ${ARG_LIBS})
  endif()
endfunction()

# verta_killed_program(<var> <program>)
# Sets <var> to the path of the program the kill tests end at each call: the same program in the
# optimised build VERTA_KILL_PROGRAMS names (configured with VERTA_FAULT_POINTS: ./test.sh's
# build/release-werror), or this build's own when none is named. Thousands of runs are killed
# there, and the sanitizers find nothing the outcome (files as before or as after) needs; the
# runs that recover after a kill stay with this build's sanitised programs.
set(VERTA_KILL_PROGRAMS "" CACHE PATH "An optimised build with VERTA_FAULT_POINTS whose programs the kill tests end")
function(verta_killed_program var program)
  if(VERTA_KILL_PROGRAMS)
    # The same place in the other build: the same project lays its programs out alike.
    set(${var} "${VERTA_KILL_PROGRAMS}/$<PATH:RELATIVE_PATH,$<TARGET_FILE:${program}>,${PROJECT_BINARY_DIR}>" PARENT_SCOPE)
  else()
    set(${var} "$<TARGET_FILE:${program}>" PARENT_SCOPE)
  endif()
endfunction()
