# The bench tool runs over its whole suite through the fast search (figures
# only, no time limit); the literal comparison is left to the differential test.
add_test(NAME select.bench_fast_suite
         COMMAND orvane-bench ${CMAKE_SOURCE_DIR}/tests/data/bench_positions.txt --fast-only)
set_tests_properties(select.bench_fast_suite PROPERTIES LABELS bench)
