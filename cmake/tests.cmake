# ampere_test(NAME LABEL sources...) makes one GoogleTest executable of a test folder, linked
# with every module and the harness, and registers it with CTest.
find_package(GTest REQUIRED)
function(ampere_test name)
  cmake_parse_arguments(T "" "LABEL" "" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${name} ${sources} ${T_UNPARSED_ARGUMENTS})
  ampere_link_modules(${name})
  target_link_libraries(${name} PRIVATE ampere_test_support GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES LABELS "${T_LABEL}" TIMEOUT 600
    ENVIRONMENT "AMPERE_ASSETS=${CMAKE_SOURCE_DIR}/assets;ASAN_OPTIONS=detect_leaks=1")
endfunction()
