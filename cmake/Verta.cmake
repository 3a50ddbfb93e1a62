# Helpers that give every folder of the suite the same shape: one static library of the
# folder's sources, and one test executable of its tests/ folder.

# verta_library(<target> [DEPS <targets>...] [PUBLIC_LIBS <libs>...])
# Builds the .cpp files of the current folder into a static library. Headers are included
# as "common/platform/text.h": the source root is on the include path.
function(verta_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;PUBLIC_LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} ${ARG_PUBLIC_LIBS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS} ${ARG_PUBLIC_LIBS})
  endif()
  verta_tests(${target})
endfunction()

# verta_tests(<target> [LIBS <libs>...])
# Builds tests/*.cpp of the current folder into <target>_tests, linked with <target> and
# GoogleTest. Test helper programs in tests/helpers/*.cpp become executables of their own,
# named <target>_<file>, whose paths the tests find through VERTA_TEST_BIN.
function(verta_tests target)
  if(NOT VERTA_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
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
    target_link_libraries(${target}_tests PRIVATE ${target} ${ARG_LIBS} GTest::gtest GTest::gtest_main)
    target_compile_definitions(${target}_tests PRIVATE
      VERTA_TEST_BIN="${PROJECT_BINARY_DIR}/testbin"
      VERTA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    if(helper_targets)
      add_dependencies(${target}_tests ${helper_targets})
    endif()
    gtest_discover_tests(${target}_tests DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "VERTA_HEADLESS=1")
  endif()
endfunction()
