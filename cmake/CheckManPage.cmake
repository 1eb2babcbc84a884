# cmake -DGROFF=<groff> -DPAGE=<page.1> -P CheckManPage.cmake
#
# Fails when groff warns about the page (all warnings on, as `man` would show
# the page) or when one of the expected sections is missing.
execute_process(COMMAND ${GROFF} -ww -z -man -t ${PAGE}
                RESULT_VARIABLE status ERROR_VARIABLE warnings OUTPUT_QUIET)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff -ww -z -man ${PAGE} (exit status ${status}):\n${warnings}")
endif()

file(STRINGS ${PAGE} headings REGEX "^\\.SH ")
foreach(section NAME SYNOPSIS DESCRIPTION FILES "EXIT STATUS" EXAMPLES "SEE ALSO")
  if(NOT headings MATCHES "\\.SH \"?${section}\"?(;|$)")
    message(FATAL_ERROR "${PAGE}: no ${section} section (has: ${headings})")
  endif()
endforeach()
