# How every target of the tree is compiled and linked: the language level,
# the warnings, -Werror with DOORS_WERROR and the sanitizers with
# DOORS_SANITIZE, as the usage requirements of one INTERFACE target,
# doors::build_settings. Each library, program, test, test helper, benchmark
# and fuzzer links it PRIVATE (door_module and door_program do it for theirs),
# so the flags belong to our targets only: a third-party project added to
# the build, or a check CMake compiles, gets none of them, and
# doors_check_build_settings() fails the configuration for a target that
# forgot it.
add_library(doors_build_settings INTERFACE)
add_library(doors::build_settings ALIAS doors_build_settings)

# C++20 without GNU extensions (-std=c++20): with -Wpedantic the code stays
# standard C++. CMAKE_CXX_EXTENSIONS is the default of every target's
# CXX_EXTENSIONS; the level itself is the compile feature.
set(CMAKE_CXX_EXTENSIONS OFF)
target_compile_features(doors_build_settings INTERFACE cxx_std_20)

target_compile_options(doors_build_settings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wconversion -Wsign-conversion
  $<$<BOOL:${DOORS_WERROR}>:-Werror>)

# Each function and object in a section of its own, and a link that keeps
# only the sections something reaches: a door's static program carries only
# code it can run, so each start maps and faults in fewer pages (a logon
# runs Wrenmarsh for every caller; bench/README.md has the figures).
target_compile_options(doors_build_settings INTERFACE -ffunction-sections -fdata-sections)
target_link_options(doors_build_settings INTERFACE -Wl,--gc-sections)

if(DOORS_SANITIZE)
  target_compile_options(doors_build_settings INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(doors_build_settings INTERFACE -fsanitize=address,undefined)
endif()

# doors_check_build_settings([<directory>])
#
# Fails the configuration naming every target below <directory> (the
# project's top when not given) that compiles or links code but does not
# link doors::build_settings. Run once, after every directory is added.
function(doors_check_build_settings)
  if(ARGC EQUAL 0)
    set(dir ${PROJECT_SOURCE_DIR})
  else()
    set(dir ${ARGV0})
  endif()
  set(missing "")
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    # $<BUILD_INTERFACE:...> is how an installed target links them.
    if(NOT links OR NOT ("doors::build_settings" IN_LIST links OR "doors_build_settings" IN_LIST links
                         OR "$<BUILD_INTERFACE:doors::build_settings>" IN_LIST links))
      list(APPEND missing ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    doors_check_build_settings(${subdir})
    list(APPEND missing ${DOORS_TARGETS_WITHOUT_SETTINGS})
  endforeach()
  if(ARGC EQUAL 0)
    if(missing)
      list(JOIN missing ", " text)
      message(FATAL_ERROR "These targets do not link doors::build_settings, so they would be built "
                          "without the project's language level and warnings: ${text}")
    endif()
  else()
    set(DOORS_TARGETS_WITHOUT_SETTINGS "${missing}" PARENT_SCOPE)
  endif()
endfunction()
