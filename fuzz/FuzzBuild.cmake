# The build of the libFuzzer targets (-DDOORS_FUZZ=ON): the fuzzer's coverage
# hooks and the address and undefined-behaviour sanitizers join
# doors::build_settings (cmake/BuildSettings.cmake), so every module is
# compiled with them and a fault anywhere below a parser is found, not only
# in the parser's own file. Only clang has libFuzzer.
if(NOT DOORS_FUZZ)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR
    "DOORS_FUZZ needs clang (libFuzzer is part of clang), but the C++ compiler is "
    "${CMAKE_CXX_COMPILER_ID} (${CMAKE_CXX_COMPILER}). Configure a fresh build directory with "
    "-DCMAKE_CXX_COMPILER=clang++, or run fuzz/run.sh, which does.")
endif()
target_compile_options(doors_build_settings INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                       -fno-omit-frame-pointer -fno-sanitize-recover=all)
target_link_options(doors_build_settings INTERFACE -fsanitize=address,undefined)
# The sanitizer runtimes need dynamic linking.
set(DOORS_STATIC OFF CACHE BOOL "Link the door programs statically" FORCE)
