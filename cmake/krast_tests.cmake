# How a test is registered: each gets a timeout, its labels and the environment below; tests of the real
# window run under a virtual X display of their own.
include(GoogleTest)

set(KRAST_TEST_TIMEOUT 60 CACHE STRING "Seconds a test may run before it counts as hung, unless it sets its own")
# Timeouts are written for a normal build. A sanitized Debug build runs up to twenty times slower (the
# floor invariants: 2.8 s normal, 58 s under AddressSanitizer on a loaded machine): it gets four times as long.
set(krast_timeout_factor 1)
if(KRAST_SANITIZE)
  set(krast_timeout_factor 4)
endif()

# SDL's dummy audio, and the sanitizers' suppressions for the system libraries under SDL (tests/sanitizers/
# says which and why); any other sanitizer report fails the test. The list of suppressions used is not
# printed: tests that read the program's error output would find it after the program's own last line.
set(KRAST_TEST_ENVIRONMENT
  SDL_AUDIODRIVER=dummy
  LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/sanitizers/lsan.supp:print_suppressions=0
  TSAN_OPTIONS=halt_on_error=1:suppressions=${PROJECT_SOURCE_DIR}/tests/sanitizers/tsan.supp)

find_program(XVFB Xvfb)

# Every Google Test case of `target` as a test of its own; FILTER takes a subset (a --gtest_filter pattern).
# krast_discover_tests(target LABELS label... [TIMEOUT seconds] [FILTER pattern])
function(krast_discover_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TIMEOUT;FILTER" "LABELS")
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT ${KRAST_TEST_TIMEOUT})
  endif()
  math(EXPR arg_TIMEOUT "${arg_TIMEOUT} * ${krast_timeout_factor}")
  string(MAKE_C_IDENTIFIER "${target}_tests_${arg_FILTER}" list)
  set(filter "")
  if(arg_FILTER)
    set(filter TEST_FILTER ${arg_FILTER})
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_LIST ${list} ${filter})
  # gtest_discover_tests splits list values (two labels, the environment) into separate arguments, so the
  # properties come from a script ctest reads after the discovered tests.
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${list}_properties.cmake)
  file(WRITE ${script}
    "if(DEFINED ${list})\n"
    "  set_tests_properties(\${${list}} PROPERTIES TIMEOUT ${arg_TIMEOUT}\n"
    "    LABELS [==[${arg_LABELS}]==]\n"
    "    ENVIRONMENT [==[${KRAST_TEST_ENVIRONMENT}]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# A test that runs a command. DISPLAY WxH runs it on a virtual X screen of its own of that size
# (tests/with_display.sh); without Xvfb it runs as it is, and exit status 77 (no display found) counts as
# skipped.
# krast_add_test(name COMMAND command arg... LABELS label... [TIMEOUT seconds] [DISPLAY WxH]
#                [PASS_REGULAR_EXPRESSION regex])
function(krast_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TIMEOUT;DISPLAY;PASS_REGULAR_EXPRESSION" "COMMAND;LABELS")
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT ${KRAST_TEST_TIMEOUT})
  endif()
  math(EXPR arg_TIMEOUT "${arg_TIMEOUT} * ${krast_timeout_factor}")
  set(command ${arg_COMMAND})
  # add_test resolves a target name only as the first word; on a display of its own it is a later one.
  list(GET command 0 program)
  if(TARGET ${program})
    list(POP_FRONT command)
    list(PREPEND command $<TARGET_FILE:${program}>)
  endif()
  if(arg_DISPLAY AND XVFB)
    set(command sh ${PROJECT_SOURCE_DIR}/tests/with_display.sh ${arg_DISPLAY} ${command})
  endif()
  add_test(NAME ${name} COMMAND ${command})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT} LABELS "${arg_LABELS}"
    ENVIRONMENT "${KRAST_TEST_ENVIRONMENT}")
  if(arg_DISPLAY)
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
  endif()
  if(arg_PASS_REGULAR_EXPRESSION)
    set_tests_properties(${name} PROPERTIES PASS_REGULAR_EXPRESSION "${arg_PASS_REGULAR_EXPRESSION}")
  endif()
endfunction()
