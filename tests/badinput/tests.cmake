# Hostile and malformed command lines against both programs, and the
# isready/go/stop stress (tests/badinput/badinput.py). fairy-stockfish judges
# the moves. Labelled e2e so that the ThreadSanitizer build can pick them out.
find_package(Python3 COMPONENTS Interpreter)
find_program(ORVANE_FAIRY_STOCKFISH fairy-stockfish PATHS /usr/games)

if(NOT Python3_Interpreter_FOUND OR NOT ORVANE_FAIRY_STOCKFISH)
  message(WARNING "python3 or fairy-stockfish missing: bad-input tests not registered")
elseif(TARGET orvane AND TARGET orvane-random)
  # Time-outs stretch with the sanitizers' slowdown; they only decide when a
  # silent engine counts as hung.
  set(slow 1)
  if(ORVANE_SANITIZE)
    set(slow 4)
  endif()
  if(ORVANE_TSAN)
    set(slow 10)
  endif()
  foreach(program orvane orvane-random)
    add_test(NAME e2e_badinput_${program}
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/badinput.py
        --engine $<TARGET_FILE:${program}> --referee ${ORVANE_FAIRY_STOCKFISH} --slow ${slow}
        --version ${PROJECT_VERSION})
    add_test(NAME e2e_stress_${program}
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/badinput.py
        --engine $<TARGET_FILE:${program}> --referee ${ORVANE_FAIRY_STOCKFISH} --slow ${slow} --stress 150
        --version ${PROJECT_VERSION})
    set_tests_properties(e2e_badinput_${program} e2e_stress_${program} PROPERTIES TIMEOUT 900 LABELS e2e)
  endforeach()
endif()
