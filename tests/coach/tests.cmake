# orvane-review run as a user runs it on the PGN fixtures of tests/coach/games.
add_test(NAME coach.review_cli
         COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/review_cli.py --review $<TARGET_FILE:orvane-review>)
set_tests_properties(coach.review_cli PROPERTIES LABELS tool TIMEOUT 600)
# What a review costs: five games of up to 60 moves, one per variant, timed by
# the program itself; the figure is printed, never held to a limit.
add_test(NAME coach.review_speed
         COMMAND $<TARGET_FILE:orvane-review> --time ${CMAKE_CURRENT_LIST_DIR}/games/long.pgn)
set_tests_properties(coach.review_speed PROPERTIES LABELS bench)
