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
