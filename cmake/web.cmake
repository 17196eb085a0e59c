# The WebAssembly build of both programs with Debian's emscripten (configured
# by web/wasm/build.sh through emcmake): the same core library as the native
# programs, with the Worker entry of src/web/ in place of the standard-input loop.

# C++ exceptions as WebAssembly exceptions, in every object and at the link.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

include(${CMAKE_CURRENT_LIST_DIR}/boost-headers.cmake)

# Per program, in web/ of the build: the classic Worker script NAME.js, the ES
# module NAME.mjs (the factory and the glue, for the module Worker and Node
# entries and bundlers) and NAME.wasm, all made from one runtime (NAME-core.js)
# and one .wasm.
# Without threads: the thinking-thread start fails and the engine thinks on
# the Worker's own thread, so no cross-origin isolation is needed. The glue
# instantiates the .wasm itself, so the runtime needs no loader of its own for
# any environment (and pulls in no Node module a bundler would look for).
function(orvane_web_programs)
  set(glue ${CMAKE_SOURCE_DIR}/web/wasm/serve.js)
  set(entries ${CMAKE_SOURCE_DIR}/web/wasm/entries.mjs)
  foreach(program orvane random)
    if(program STREQUAL "orvane")
      set(name orvane)
    else()
      set(name orvane-random)
    endif()
    set(target ${name}-web)
    add_executable(${target} ${CMAKE_SOURCE_DIR}/src/web/worker.cpp ${CMAKE_SOURCE_DIR}/src/web/program_${program}.cpp)
    target_link_libraries(${target} PRIVATE orvane_core)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name}-core SUFFIX .js LINK_DEPENDS "${glue};${entries}")
    target_link_options(${target} PRIVATE
      -sENVIRONMENT=web,worker
      -sMODULARIZE=1
      -sEXPORT_NAME=OrvaneModule
      -sALLOW_MEMORY_GROWTH=1
      -sTOTAL_STACK=8388608
      -sEXPORTED_FUNCTIONS=_main,_OrvaneCommand,_OrvaneLegal,_OrvaneRulesMove,_OrvaneRulesSeed,_OrvaneCoach,_malloc,_free
      -sEXPORTED_RUNTIME_METHODS=stringToUTF8,lengthBytesUTF8,UTF8ToString)
    # In a folder of their own: the programs built for the shell use the same names.
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory web
      COMMAND node ${entries} ${name}-core.js ${glue} web ${name}
      COMMAND ${CMAKE_COMMAND} -E copy ${name}-core.wasm web/${name}.wasm
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
      VERBATIM)
  endforeach()
endfunction()
