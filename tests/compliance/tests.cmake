# The steps of fastchess's compliance check (tools/uci_compliance.py), on
# both programs started with -i, as a match runner that takes only a command
# line starts them.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND AND TARGET orvane AND TARGET orvane-random)
  foreach(program orvane orvane-random)
    add_test(NAME compliance.${program}
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/uci_compliance.py $<TARGET_FILE:${program}> -i)
    set_tests_properties(compliance.${program} PROPERTIES TIMEOUT 300 LABELS e2e)
  endforeach()
endif()
