# Boost.Regex is header-only. A cross tool chain (em++, MinGW-w64) must not
# search /usr/include, which holds the host's C library, so a folder holding
# only the boost headers stands in for it.
set(ORVANE_BOOST_ROOT ${CMAKE_BINARY_DIR}/boost-headers)
if(NOT EXISTS /usr/include/boost/regex.hpp)
  message(FATAL_ERROR "Boost.Regex headers not found: install libboost1.81-dev")
endif()
file(MAKE_DIRECTORY ${ORVANE_BOOST_ROOT})
file(CREATE_LINK /usr/include/boost ${ORVANE_BOOST_ROOT}/boost SYMBOLIC)
add_library(Boost::headers INTERFACE IMPORTED)
set_target_properties(Boost::headers PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${ORVANE_BOOST_ROOT})
