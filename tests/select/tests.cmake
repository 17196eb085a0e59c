# The signature of the bench suite's move choice (the last line of
# orvane-bench): a speed-up leaves it as it is; a commit that changes the
# move choice on purpose updates it here, the one place, and says so.
set(ORVANE_BENCH_SIGNATURE cdcd2f2d1966066b)

# The bench tool runs over its whole suite through the fast search (figures
# only, no time limit); the literal comparison is left to the differential
# test. What it checks is the signature at the end.
add_test(NAME select.bench_fast_suite
         COMMAND orvane-bench ${CMAKE_SOURCE_DIR}/tests/data/bench_positions.txt --fast-only)
set_tests_properties(select.bench_fast_suite PROPERTIES LABELS bench
  PASS_REGULAR_EXPRESSION "\nsignature ${ORVANE_BENCH_SIGNATURE} \\(fast search, seed 1, [0-9]+ positions\\)\n$")
