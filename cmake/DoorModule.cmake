# Include scopes. A module's headers are reached as "<dir>/<file>.h" (the
# module's directory below the project's), and only by targets that link the
# module: each module gets an include view of its own,
# <build>/include/<name>/<dir>, a link to its source directory. A layer that
# includes a header of a module it does not link fails to compile.
#
# A module with PUBLIC_HEADERS <subdir> shows only the headers under
# <subdir> (e.g. doorkit/include/doorkit/*.h) to the modules above it; the
# rest of its headers are private. Its own sources, its tests and any target
# that links <name>_internal (an INTERFACE target: test helpers, fuzzers)
# see those private headers too.
function(door_include_view name out_dir)
  file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(view ${CMAKE_BINARY_DIR}/include/${name})
  get_filename_component(parent ${view}/${relative} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT IS_SYMLINK ${view}/${relative})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${view}/${relative} SYMBOLIC)
  endif()
  set(${out_dir} ${view} PARENT_SCOPE)
endfunction()

# door_module(<name> [DEPENDS <libs>...] [PRIVATE_DEPENDS <libs>...]
#             [TEST_DEPENDS <libs>...] [PUBLIC_HEADERS <subdir>]
#             [SOURCE_DIRS <subdirs>...])
#
# Builds every *.cc of the calling directory (or of the SOURCE_DIRS below it,
# for a module in folders) except *_test.cc and main.cc into the static
# library <name>, known to the other modules as doors::<name> (and
# doors::<name>_internal, below), and every *_test.cc into one test program
# <name>_tests registered with CTest. Both are built with
# doors::build_settings. New files are picked up on the next build without
# editing any CMakeLists. Name the project's libraries in DEPENDS and the
# others by their doors:: aliases: CMake rejects an alias that names no
# target when it configures, while a plain name that names none is passed to
# the linker as a library (-l<name>) and fails only there, or not at all.
function(door_module name)
  cmake_parse_arguments(ARG "" "PUBLIC_HEADERS" "DEPENDS;PRIVATE_DEPENDS;TEST_DEPENDS;SOURCE_DIRS" ${ARGN})
  if(NOT ARG_SOURCE_DIRS)
    set(ARG_SOURCE_DIRS .)
  endif()
  set(globs "")
  foreach(dir ${ARG_SOURCE_DIRS})
    list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cc)
  endforeach()
  file(GLOB all_sources CONFIGURE_DEPENDS ${globs})
  set(sources ${all_sources})
  list(FILTER sources EXCLUDE REGEX "(_test|/main)\\.cc$")
  add_library(${name} STATIC ${sources})
  add_library(doors::${name} ALIAS ${name})
  door_include_view(${name} view)
  if(ARG_PUBLIC_HEADERS)
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_PUBLIC_HEADERS}
                               PRIVATE ${view})
    add_library(${name}_internal INTERFACE)
    add_library(doors::${name}_internal ALIAS ${name}_internal)
    target_include_directories(${name}_internal INTERFACE ${view})
    target_link_libraries(${name}_internal INTERFACE ${name})
    set(internal doors::${name}_internal)
  else()
    target_include_directories(${name} PUBLIC ${view})
    set(internal "")
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE doors::build_settings ${ARG_PRIVATE_DEPENDS})

  if(DOORS_TESTS)
    set(tests ${all_sources})
    list(FILTER tests INCLUDE REGEX "_test\\.cc$")
    if(tests)
      add_executable(${name}_tests ${tests})
      set_target_properties(${name}_tests PROPERTIES
                            RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
      target_link_libraries(${name}_tests PRIVATE doors::build_settings doors::${name} ${internal}
                            ${ARG_PRIVATE_DEPENDS} ${ARG_TEST_DEPENDS} GTest::gtest GTest::gmock GTest::gtest_main)
      # The test files only drive the product, which is built as it ships;
      # optimising their GoogleTest expansions was half of the whole build.
      target_compile_options(${name}_tests PRIVATE -O0)
      target_compile_definitions(${name}_tests PRIVATE
        DOORS_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        DOORS_TESTDATA_DIR="${PROJECT_SOURCE_DIR}/testdata"
        DOORS_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
      gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60
                           PROPERTIES TIMEOUT 120)
    endif()
  endif()
endfunction()

# door_program(<name> <main source> <library>)
#
# A door program in <build>/bin, built with doors::build_settings and linked
# statically unless DOORS_STATIC is off or the sanitizers are on (their
# runtimes need dynamic linking).
function(door_program name source library)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE doors::build_settings)
  if(library)
    target_link_libraries(${name} PRIVATE ${library})
  endif()
  if(DOORS_STATIC AND NOT DOORS_SANITIZE)
    # --eh-frame-hdr gives the unwinder its sorted table; without it a static
    # program sorts every frame description at its first exception, which
    # costs more than the whole rest of a door run.
    target_link_options(${name} PRIVATE -static -Wl,--eh-frame-hdr)
  endif()
endfunction()
