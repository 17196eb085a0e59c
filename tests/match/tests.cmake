# Referee matches: complete games between our programs and fairy-stockfish,
# every move judged by fairy-stockfish (tools/referee).
find_package(Python3 COMPONENTS Interpreter)
find_program(ORVANE_FAIRY_STOCKFISH fairy-stockfish PATHS /usr/games)

if(NOT Python3_Interpreter_FOUND OR NOT ORVANE_FAIRY_STOCKFISH)
  message(WARNING "python3 or fairy-stockfish missing: referee matches not registered")
else()
  set(ORVANE_REFEREE ${CMAKE_SOURCE_DIR}/tools/referee)

  # The harness on its own (a clean fairy-stockfish round, faults of a broken
  # engine caught); it does not depend on the build, so one build runs it.
  if(NOT ORVANE_SANITIZE AND NOT ORVANE_TSAN)
    add_test(NAME referee_selftest
      COMMAND ${Python3_EXECUTABLE} ${ORVANE_REFEREE}/selftest.py ${ORVANE_FAIRY_STOCKFISH})
    set_tests_properties(referee_selftest PROPERTIES TIMEOUT 600 LABELS referee)
  endif()

  if(TARGET orvane AND TARGET orvane-random)
    if(ORVANE_SANITIZE OR ORVANE_TSAN)
      # One short game per variant and pairing: the sanitizers watch real play.
      set(round --games 1 --max-plies 60)
    else()
      set(round --games 4 --max-plies 100)
    endif()
    add_test(NAME referee_round
      COMMAND ${Python3_EXECUTABLE} ${ORVANE_REFEREE}/referee.py
        --orvane $<TARGET_FILE:orvane> --random $<TARGET_FILE:orvane-random>
        --fsf ${ORVANE_FAIRY_STOCKFISH} ${round} --jobs 2
        --log-dir ${CMAKE_CURRENT_BINARY_DIR}/referee-logs)
    set_tests_properties(referee_round PROPERTIES TIMEOUT 1200 LABELS "referee;e2e")
    # A fresh process per game, as match runners start them, games following
    # each other closely (one variant, one pairing): games that repeat one
    # another fail it.
    if(NOT ORVANE_SANITIZE AND NOT ORVANE_TSAN)
      add_test(NAME referee_fresh
        COMMAND ${Python3_EXECUTABLE} ${ORVANE_REFEREE}/referee.py
          --orvane $<TARGET_FILE:orvane> --random $<TARGET_FILE:orvane-random>
          --fsf ${ORVANE_FAIRY_STOCKFISH} --fresh --variants chess --pairings orvane-random
          --games 24 --max-plies 60 --jobs 2 --quiet
          --log-dir ${CMAKE_CURRENT_BINARY_DIR}/referee-logs)
      set_tests_properties(referee_fresh PROPERTIES TIMEOUT 600 LABELS "referee;e2e")
    endif()
  endif()
endif()
