# door_module(<name> [DEPENDS <libs>...] [TEST_DEPENDS <libs>...])
#
# Builds every *.cc of the calling directory (except *_test.cc and main.cc)
# into the static library <name>, and every *_test.cc into one test program
# <name>_tests registered with CTest. New files are picked up on the next
# build without editing any CMakeLists.
function(door_module name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;TEST_DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cc)
  list(FILTER sources EXCLUDE REGEX "(_test|/main)\\.cc$")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})

  if(DOORS_TESTS)
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cc)
    if(tests)
      add_executable(${name}_tests ${tests})
      set_target_properties(${name}_tests PROPERTIES
                            RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
      target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_TEST_DEPENDS}
                            GTest::gtest GTest::gmock GTest::gtest_main)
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
# A door program in <build>/bin, linked statically unless DOORS_STATIC is off
# or the sanitizers are on (their runtimes need dynamic linking).
function(door_program name source library)
  add_executable(${name} ${source})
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
