# Boost's headers for the exact clock-and-delay road's rationals (Boost.Multiprecision, header
# only), found by Boost's own CMake files; by CMake's FindBoost where those are not to be used
# (Boost_NO_BOOST_CMAKE, as the cross build asks, with Boost_INCLUDE_DIR). Defines Boost::headers.
if(Boost_NO_BOOST_CMAKE)
  find_package(Boost 1.74 QUIET MODULE)
else()
  find_package(Boost 1.74 QUIET CONFIG)
endif()
if(NOT Boost_FOUND)
  message(FATAL_ERROR "The exact clock-and-delay road needs Boost's headers, 1.74 or later "
    "(Debian: libboost-dev), which were not found.")
endif()
