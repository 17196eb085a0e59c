# The strength ladder (tools/ladder): its Elo arithmetic and a tiny ladder of a
# few games played end to end, chart included. The full ladder is a documented
# command, not a test. The chart needs Debian's matplotlib, so the ladder runs
# on Debian's interpreter. Release only: it checks the tool, not the engines.
find_program(ORVANE_FAIRY_STOCKFISH fairy-stockfish PATHS /usr/games)
find_program(ORVANE_DEBIAN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)

if(NOT ORVANE_DEBIAN_PYTHON OR NOT ORVANE_FAIRY_STOCKFISH)
  message(WARNING "/usr/bin/python3 or fairy-stockfish missing: ladder check not registered")
elseif(TARGET orvane AND TARGET orvane-random AND NOT ORVANE_SANITIZE AND NOT ORVANE_TSAN)
  add_test(NAME ladder_tiny
    COMMAND ${ORVANE_DEBIAN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/ladder_check.py
      $<TARGET_FILE:orvane> $<TARGET_FILE:orvane-random> ${ORVANE_FAIRY_STOCKFISH})
  set_tests_properties(ladder_tiny PROPERTIES TIMEOUT 900 LABELS "tool;referee")
endif()
