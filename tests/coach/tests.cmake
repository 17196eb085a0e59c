# orvane-review run as a user runs it on the PGN fixtures of tests/coach/games.
add_test(NAME coach.review_cli
         COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/review_cli.py --review $<TARGET_FILE:orvane-review>)
set_tests_properties(coach.review_cli PROPERTIES LABELS tool TIMEOUT 600)
