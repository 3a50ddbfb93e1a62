# Run by ctest before the tests, from the file verta_discover_tests generates for a test
# program: lists the program's GoogleTest tests and writes VERTA_SUITES_OUT, the ctest tests
# that run them. Each test suite is one ctest test (one process for all its tests), but for
# the tests the filter VERTA_SUITES_LONG names, each one its own. A sanitised test process
# spends about half a second in starting and ending (registering the globals of every
# library, the leak check's scan of them at the end), more than most of the tests themselves.
#
# Inputs: VERTA_SUITES_EXE, VERTA_SUITES_TARGET, VERTA_SUITES_OUT, VERTA_SUITES_LABEL,
# VERTA_SUITES_LONG (a GoogleTest filter, patterns joined by ':', or empty),
# VERTA_SUITES_LONG_TIMEOUT, VERTA_SUITES_TIMEOUT, VERTA_SUITES_WORKDIR.

# A GoogleTest pattern ('*' any text, '?' one character) as an anchored regular expression.
function(verta_suites_pattern_regex pattern out)
  string(REGEX REPLACE "([][.+^$(){}|\\\\])" "\\\\\\1" rx "${pattern}")
  string(REPLACE "*" ".*" rx "${rx}")
  string(REPLACE "?" "." rx "${rx}")
  set(${out} "^${rx}$" PARENT_SCOPE)
endfunction()

# A ctest argument or name in a bracket of its own, whatever it holds.
function(verta_suites_bracket text out)
  set(eq "=")
  while(text MATCHES "\\]${eq}\\]")
    string(APPEND eq "=")
  endwhile()
  set(${out} "[${eq}[${text}]${eq}]" PARENT_SCOPE)
endfunction()

execute_process(COMMAND "${VERTA_SUITES_EXE}" --gtest_list_tests
  WORKING_DIRECTORY "${VERTA_SUITES_WORKDIR}" OUTPUT_VARIABLE listed ERROR_VARIABLE listed_errors
  RESULT_VARIABLE listed_rc TIMEOUT 300)
if(NOT listed_rc EQUAL 0)
  message(FATAL_ERROR "${VERTA_SUITES_EXE} --gtest_list_tests failed (${listed_rc}):\n${listed}\n${listed_errors}")
endif()

set(long_regexes)
if(VERTA_SUITES_LONG)
  string(REPLACE ":" ";" long_patterns "${VERTA_SUITES_LONG}")
  foreach(pattern IN LISTS long_patterns)
    verta_suites_pattern_regex("${pattern}" rx)
    list(APPEND long_regexes "${rx}")
  endforeach()
endif()

verta_suites_bracket("${VERTA_SUITES_EXE}" exe)
verta_suites_bracket("${VERTA_SUITES_WORKDIR}" workdir)
set(common_properties "ENVIRONMENT VERTA_HEADLESS=1 LABELS ${VERTA_SUITES_LABEL} WORKING_DIRECTORY ${workdir}")
set(script "# Written by cmake/VertaSuites.cmake from ${VERTA_SUITES_TARGET} --gtest_list_tests.\n")
set(suite "")
set(suite_tests 0)
# Ends the suite read so far: one ctest test for its tests that are not long.
macro(verta_suites_close)
  if(NOT suite STREQUAL "" AND suite_tests GREATER 0)
    set(filter "${suite}*")
    if(VERTA_SUITES_LONG)
      string(APPEND filter "-${VERTA_SUITES_LONG}")
    endif()
    verta_suites_bracket("${suite}*" name)
    verta_suites_bracket("--gtest_filter=${filter}" arg)
    # COST: the larger suites start first, so that no core waits on one at the end of a run.
    string(APPEND script "add_test(${name} ${exe} ${arg})\n"
           "set_tests_properties(${name} PROPERTIES ${common_properties} TIMEOUT ${VERTA_SUITES_TIMEOUT} COST ${suite_tests})\n")
  endif()
endmacro()

string(REPLACE "\n" ";" lines "${listed}")
foreach(line IN LISTS lines)
  string(REGEX REPLACE " *#.*$" "" line "${line}")  # a parameter's or a type's comment
  if(line STREQUAL "" OR line MATCHES "^Running main")
    continue()
  endif()
  if(NOT line MATCHES "^ ")
    verta_suites_close()
    set(suite "${line}")
    set(suite_tests 0)
    continue()
  endif()
  string(STRIP "${line}" test)
  set(full "${suite}${test}")
  set(long FALSE)
  foreach(rx IN LISTS long_regexes)
    if(full MATCHES "${rx}")
      set(long TRUE)
    endif()
  endforeach()
  if(NOT long)
    math(EXPR suite_tests "${suite_tests} + 1")
    continue()
  endif()
  verta_suites_bracket("${full}" name)
  verta_suites_bracket("--gtest_filter=${full}" arg)
  string(APPEND script "add_test(${name} ${exe} ${arg} --gtest_also_run_disabled_tests)\n"
         "set_tests_properties(${name} PROPERTIES ${common_properties} TIMEOUT ${VERTA_SUITES_LONG_TIMEOUT} COST 100 "
         "SKIP_REGULAR_EXPRESSION \"\\\\[  SKIPPED \\\\]\")\n")
endforeach()
verta_suites_close()
file(WRITE "${VERTA_SUITES_OUT}" "${script}")
