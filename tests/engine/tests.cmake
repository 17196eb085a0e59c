# The end-to-end tests start the built programs: build them before the tests.
foreach(program orvane orvane-random)
  if(TARGET ${program})
    add_dependencies(orvane_tests ${program})
  endif()
endforeach()
