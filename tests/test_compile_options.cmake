# How the test programs are compiled. Compiling them took most of the time of `make test`, and
# of that most went to optimising the tests' own code and to parsing GoogleTest again for each
# of the hundred test files. So, for the code under tests/ only (the program and its libraries
# keep the flags of the build type):
# - in an optimised build it is compiled with -Og, GCC's optimisation for debugging, which keeps
#   the debug information and takes half the time of -O2;
# - in every build its debug information is the line tables alone (-g1): a failing test's
#   backtrace and the sanitizers' reports still name the file and line of each frame, the
#   program and its libraries keep their full debug information, and the two trees of make
#   test build in 61 s instead of 68 s (take -g1 out here to see a test's variables in a
#   debugger);
# - the programs that link GoogleTest's main share one precompiled header of GoogleTest and the
#   standard headers most tests include, compiled once a build tree.
# The fuzz build has neither: its targets are built with other options by another compiler.
add_library(vornel_test_pch OBJECT ${CMAKE_CURRENT_LIST_DIR}/precompiled_test_header.cpp)
target_link_libraries(vornel_test_pch PRIVATE GTest::gtest)
target_precompile_headers(vornel_test_pch PRIVATE
  <gtest/gtest.h> <algorithm> <chrono> <cstdint> <filesystem> <functional> <map> <optional>
  <string> <thread> <vector>)

set(vornel_test_optimisation "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-Og>" -g1)
target_compile_options(vornel_test_pch PRIVATE ${vornel_test_optimisation})

# Every target compiled from C++ in the folders named and the folders below them.
function(vornel_compile_as_tests)
  foreach(dir IN LISTS ARGN)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
        continue()
      endif()
      target_compile_options(${target} PRIVATE ${vornel_test_optimisation})
      get_target_property(libraries ${target} LINK_LIBRARIES)
      if(type STREQUAL "EXECUTABLE" AND "GTest::gtest_main" IN_LIST libraries)
        target_precompile_headers(${target} REUSE_FROM vornel_test_pch)
      endif()
    endforeach()
    if(subdirs)
      vornel_compile_as_tests(${subdirs})
    endif()
  endforeach()
endfunction()
