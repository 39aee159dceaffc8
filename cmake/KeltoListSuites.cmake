# Run after a test executable is linked (cmake -P): writes the names of its
# gtest suites to OUTPUT as set(SUITES ...), which the executable's ctest
# include file (kelto_add_gtest_suites) reads.
#   TEST_EXECUTABLE  the executable
#   OUTPUT           the file to write
if(NOT TEST_EXECUTABLE OR NOT OUTPUT)
    message(FATAL_ERROR "TEST_EXECUTABLE and OUTPUT are required")
endif()
# Listing runs no test: what the process leaves at exit is no leak of a test.
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
set(ENV{QT_QPA_PLATFORM} "offscreen")
execute_process(COMMAND ${TEST_EXECUTABLE} --gtest_list_tests
    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result
    TIMEOUT 60)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}\n${errors}")
endif()
# A suite is a line that starts in the first column: "Suite." or
# "Prefix/Suite/0.  # TypeParam = ...".
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.")
        list(APPEND suites "${CMAKE_MATCH_1}")
    endif()
endforeach()
if(NOT suites)
    message(FATAL_ERROR "${TEST_EXECUTABLE} lists no tests:\n${listing}")
endif()
string(REPLACE ";" "\n    " body "${suites}")
file(WRITE ${OUTPUT}.new "set(SUITES\n    ${body})\n")
# Rewritten only when the list changes, so ctest's inputs stay unchanged.
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
