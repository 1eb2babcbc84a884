# A test that the manual pages in man/ render without a single groff warning
# and have the sections a manual page is expected to have.
if(DOORS_TESTS)
  find_program(DOORS_GROFF groff)
  if(DOORS_GROFF)
    foreach(program IN LISTS DOORS_PROGRAMS)
      add_test(NAME man_page_${program}
               COMMAND ${CMAKE_COMMAND} -DGROFF=${DOORS_GROFF} -DPAGE=${PROJECT_SOURCE_DIR}/man/${program}.1
                       -P ${PROJECT_SOURCE_DIR}/cmake/CheckManPage.cmake)
    endforeach()
  else()
    message(STATUS "groff not found: the manual pages are not checked")
  endif()
endif()
