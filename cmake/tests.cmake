# ampere_test(NAME LABEL label [COST seconds] [FILTER gtest-filter] sources...) makes one
# GoogleTest executable of a test folder, linked with every module and the harness, and registers
# it with CTest.
find_package(GTest REQUIRED)
function(ampere_test name)
  cmake_parse_arguments(T "" "LABEL;COST;FILTER" "" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${name} ${sources} ${T_UNPARSED_ARGUMENTS})
  ampere_link_modules(${name})
  target_link_libraries(${name} PRIVATE ampere_test_support GTest::gtest_main)
  ampere_test_case(${name} ${name} LABEL "${T_LABEL}" COST "${T_COST}" FILTER "${T_FILTER}")
endfunction()

# ampere_test_case(CASE EXECUTABLE LABEL label [COST seconds] [FILTER gtest-filter]) registers a
# CTest case that runs the GoogleTest cases of EXECUTABLE that FILTER selects, so one long
# executable can be shared out among the cores. COST is about how many seconds the case takes
# under the sanitizers: CTest starts the costliest cases first when it has no timings of its own
# (a clean clone), so a long case does not start last and hold up the whole run.
function(ampere_test_case case exe)
  cmake_parse_arguments(T "" "LABEL;COST;FILTER" "" ${ARGN})
  set(args --gtest_brief=1)
  if(T_FILTER)
    list(APPEND args "--gtest_filter=${T_FILTER}")
  endif()
  add_test(NAME ${case} COMMAND ${exe} ${args})
  set_tests_properties(${case} PROPERTIES LABELS "${T_LABEL}" TIMEOUT 600
    ENVIRONMENT "AMPERE_ASSETS=${CMAKE_SOURCE_DIR}/assets;ASAN_OPTIONS=detect_leaks=1")
  if(T_FILTER)
    # A filter that matches nothing runs no test and would pass.
    set_tests_properties(${case} PROPERTIES FAIL_REGULAR_EXPRESSION "\\[==========\\] 0 tests")
  endif()
  if(T_COST)
    set_tests_properties(${case} PROPERTIES COST ${T_COST})
  endif()
endfunction()
