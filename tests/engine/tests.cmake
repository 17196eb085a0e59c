# Lines queued behind a long think, then "stop", "isready", "quit" or the end
# of input: each answers at once (tests/engine/queued_lines.py). Labelled e2e
# so that the ThreadSanitizer build runs it too; the bound is 10 s against a
# think of 30 s: a fault shows as the whole think, while a loaded machine
# under the sanitizer still answers a stop within a few seconds.
find_package(Python3 COMPONENTS Interpreter)
if(NOT Python3_Interpreter_FOUND)
  message(WARNING "python3 missing: queued-line tests not registered")
elseif(TARGET orvane AND TARGET orvane-random)
  foreach(program orvane orvane-random)
    add_test(NAME e2e_queued_lines_${program}
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/queued_lines.py --engine $<TARGET_FILE:${program}>)
    set_tests_properties(e2e_queued_lines_${program} PROPERTIES TIMEOUT 900 LABELS e2e)
  endforeach()
endif()

# Self-play sent as GUIs send it: "position" and "go" in one write the moment
# "bestmove" arrives, games opened by a ucinewgame/isready/position/go burst
# (tests/windows/burst_selfplay.py, also run under Wine). A go unanswered for
# 30 s is a stall; the engine's own cap is 1 s, so load cannot make one.
if(Python3_Interpreter_FOUND AND TARGET orvane AND TARGET orvane-random)
  foreach(program orvane orvane-random)
    add_test(NAME e2e_burst_selfplay_${program}
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/windows/burst_selfplay.py
        --engine $<TARGET_FILE:${program}> --sessions 8 --goes 60 --stall 30)
    set_tests_properties(e2e_burst_selfplay_${program} PROPERTIES TIMEOUT 900 LABELS e2e)
  endforeach()
endif()
