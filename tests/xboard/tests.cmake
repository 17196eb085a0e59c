# The XBoard recipes (tests/xboard/xboard_recipe.py): orvane under XBoard's
# protocol, directly and through Debian's uci2wb, every engine move judged by
# orvane-perft. Not in the ThreadSanitizer build, which builds no orvane-perft.
find_package(Python3 COMPONENTS Interpreter)
find_program(ORVANE_UCI2WB uci2wb PATHS /usr/games)

if(NOT Python3_Interpreter_FOUND)
  message(WARNING "python3 missing: XBoard recipe tests not registered")
elseif(TARGET orvane AND TARGET orvane-perft AND NOT ORVANE_TSAN)
  set(recipe ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/xboard_recipe.py
    --orvane $<TARGET_FILE:orvane> --perft $<TARGET_FILE:orvane-perft>)
  add_test(NAME xboard_direct COMMAND ${recipe})
  set_tests_properties(xboard_direct PROPERTIES TIMEOUT 300 LABELS e2e)
  if(ORVANE_UCI2WB)
    add_test(NAME xboard_uci2wb COMMAND ${recipe} --adapter ${ORVANE_UCI2WB})
    set_tests_properties(xboard_uci2wb PROPERTIES TIMEOUT 300 LABELS e2e)
  else()
    message(WARNING "uci2wb missing (tools/ensure-packages.sh uci2wb): its XBoard recipe test not registered")
  endif()
endif()
