# ampere_test(NAME LABEL label [COST seconds] [SPLIT] [EXCLUDE gtest-patterns...] sources...) makes
# one GoogleTest executable of a test folder, linked with every module and the harness, and
# registers it with CTest, less the cases EXCLUDE names (a folder that registers those itself).
# SPLIT makes one CTest case of each source file's TEST and TEST_F cases (NAME.FILE), so the cores
# share a long executable; NAME then runs whatever the scan did not name (parameterised tests).
# COST (see ampere_test_case) then holds for each of those cases.
find_package(GTest REQUIRED)
function(ampere_test name)
  cmake_parse_arguments(T "SPLIT" "LABEL;COST" "EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${name} ${sources} ${T_UNPARSED_ARGUMENTS})
  ampere_link_modules(${name})
  target_link_libraries(${name} PRIVATE ampere_test_support GTest::gtest_main)
  set(rest ${T_EXCLUDE})
  if(T_SPLIT)
    # The scan is read again whenever a test file changes, so the cases stay exact.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${sources})
    foreach(source ${sources})
      file(STRINGS "${source}" lines REGEX "^TEST(_F)?\\([A-Za-z0-9_]+, [A-Za-z0-9_]+\\)")
      set(tests "")
      foreach(line ${lines})
        string(REGEX REPLACE "^TEST(_F)?\\(([A-Za-z0-9_]+), ([A-Za-z0-9_]+)\\).*" "\\2.\\3" test "${line}")
        list(APPEND tests ${test})
      endforeach()
      if(tests)
        get_filename_component(stem "${source}" NAME_WE)
        string(REGEX REPLACE "_test$" "" stem "${stem}")
        string(REPLACE ";" ":" filter "${tests}")
        ampere_test_case(${name}.${stem} ${name} LABEL "${T_LABEL}" COST "${T_COST}" FILTER "${filter}")
        list(APPEND rest ${tests})
      endif()
    endforeach()
  endif()
  set(filter "")
  if(rest)
    string(REPLACE ";" ":" filter "-${rest}")
  endif()
  # What is left may be nothing at all when the scan named every case.
  ampere_test_case(${name} ${name} LABEL "${T_LABEL}" COST "${T_COST}" FILTER "${filter}" ALLOW_EMPTY)
endfunction()

# ampere_test_case(CASE EXECUTABLE LABEL label [COST seconds] [FILTER gtest-filter] [ALLOW_EMPTY])
# registers a CTest case that runs the GoogleTest cases of EXECUTABLE that FILTER selects, so one
# long executable can be shared out among the cores. A filter must select something unless
# ALLOW_EMPTY. COST is about how many seconds the case takes under the sanitizers: CTest starts
# the costliest cases first when it has no timings of its own (a clean clone), so a long case does
# not start last and hold up the whole run.
function(ampere_test_case case exe)
  cmake_parse_arguments(T "ALLOW_EMPTY" "LABEL;COST;FILTER" "" ${ARGN})
  set(args --gtest_brief=1)
  if(T_FILTER)
    list(APPEND args "--gtest_filter=${T_FILTER}")
  endif()
  add_test(NAME ${case} COMMAND ${exe} ${args})
  set_tests_properties(${case} PROPERTIES LABELS "${T_LABEL}" TIMEOUT 600
    ENVIRONMENT "AMPERE_ASSETS=${CMAKE_SOURCE_DIR}/assets;ASAN_OPTIONS=detect_leaks=1")
  if(T_FILTER AND NOT T_ALLOW_EMPTY)
    # A filter that matches nothing runs no test and would pass.
    set_tests_properties(${case} PROPERTIES FAIL_REGULAR_EXPRESSION "\\[==========\\] 0 tests")
  endif()
  if(T_COST)
    set_tests_properties(${case} PROPERTIES COST ${T_COST})
  endif()
endfunction()
