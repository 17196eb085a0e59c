# The WebAssembly build of both programs with Debian's emscripten (configured
# by web/wasm/build.sh through emcmake): the same core library as the native
# programs, with the Worker entry of src/web/ in place of the standard-input loop.

# C++ exceptions as WebAssembly exceptions, in every object and at the link.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# Boost.Regex is header-only. The toolchain must not search /usr/include (it
# holds the host's C library), so a folder holding only the boost headers stands in.
set(ORVANE_WEB_BOOST_ROOT ${CMAKE_BINARY_DIR}/boost-headers)
if(NOT EXISTS /usr/include/boost/regex.hpp)
  message(FATAL_ERROR "Boost.Regex headers not found: install libboost1.81-dev")
endif()
file(MAKE_DIRECTORY ${ORVANE_WEB_BOOST_ROOT})
file(CREATE_LINK /usr/include/boost ${ORVANE_WEB_BOOST_ROOT}/boost SYMBOLIC)
add_library(Boost::headers INTERFACE IMPORTED)
set_target_properties(Boost::headers PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${ORVANE_WEB_BOOST_ROOT})

# Classic Worker scripts orvane.js and orvane-random.js, each beside its .wasm.
# Without threads: the thinking-thread start fails and the engine thinks on
# the Worker's own thread, so no cross-origin isolation is needed.
function(orvane_web_programs)
  set(glue ${CMAKE_SOURCE_DIR}/web/wasm/worker-pre.js)
  foreach(program orvane random)
    if(program STREQUAL "orvane")
      set(name orvane)
    else()
      set(name orvane-random)
    endif()
    set(target ${name}-web)
    add_executable(${target} ${CMAKE_SOURCE_DIR}/src/web/worker.cpp ${CMAKE_SOURCE_DIR}/src/web/program_${program}.cpp)
    target_link_libraries(${target} PRIVATE orvane_core)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name} SUFFIX .js LINK_DEPENDS ${glue})
    target_link_options(${target} PRIVATE
      -sENVIRONMENT=worker
      -sALLOW_MEMORY_GROWTH=1
      -sTOTAL_STACK=8388608
      -sEXPORTED_FUNCTIONS=_main,_OrvaneCommand,_OrvaneLegal,_OrvaneRulesMove,_malloc,_free
      -sEXPORTED_RUNTIME_METHODS=stringToUTF8,lengthBytesUTF8,UTF8ToString
      --pre-js ${glue})
  endforeach()
endfunction()
