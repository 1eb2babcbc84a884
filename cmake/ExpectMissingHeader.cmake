# The check behind the face tests' "internals" cases: builds a probe target
# whose one source includes a module's private header and passes only when
# the build fails for exactly that reason, the compiler not finding the
# header. Any other outcome fails with the build's output: the probe
# compiles (the private header is on the include path again), or it fails
# for something else (a syntax error, a renamed header, a broken build),
# which would otherwise pass unnoticed.
#
#   cmake -DBUILD_DIR=<build tree> -DTARGET=<probe target>
#         -DSOURCE=<the probe's source file> -DHEADER=<the private header,
#          as the probe includes it, e.g. doorkit/session/session.h>
#         -P ExpectMissingHeader.cmake
cmake_minimum_required(VERSION 3.25)

foreach(name BUILD_DIR TARGET SOURCE HEADER)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "ExpectMissingHeader.cmake needs -D${name}=...")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)

# What the compilers say when an include is not found: GCC, then clang.
set(gcc_message "fatal error: ${HEADER}: No such file or directory")
set(clang_message "fatal error: '${HEADER}' file not found")
get_filename_component(source_name ${SOURCE} NAME)

set(expected_seen FALSE)
set(other_errors "")
string(REPLACE ";" "," lines "${output}")
string(REPLACE "\n" ";" lines "${lines}")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "error:")
    continue()
  endif()
  string(FIND "${line}" "${source_name}:" at_source)
  string(FIND "${line}" "${gcc_message}" at_gcc)
  string(FIND "${line}" "${clang_message}" at_clang)
  if(at_source GREATER_EQUAL 0 AND (at_gcc GREATER_EQUAL 0 OR at_clang GREATER_EQUAL 0))
    set(expected_seen TRUE)
  else()
    list(APPEND other_errors "${line}")
  endif()
endforeach()

# The build's output goes out as it is (a FATAL_ERROR message would be
# rewrapped), then the reason.
if(result EQUAL 0)
  message(NOTICE "${output}")
  message(FATAL_ERROR "${TARGET} compiled, but ${source_name} includes ${HEADER}, a header its module "
                      "must not see: the header is on the include path of the modules above.")
endif()
if(NOT expected_seen)
  message(NOTICE "${output}")
  message(FATAL_ERROR "${TARGET} failed to build, but not because ${HEADER} was not found "
                      "(no \"${gcc_message}\" in ${source_name}; the build's output is above).")
endif()
if(other_errors)
  message(NOTICE "${output}")
  list(JOIN other_errors "\n  " text)
  message(FATAL_ERROR "${TARGET} failed because ${HEADER} was not found, and for other errors too:\n  ${text}")
endif()
message(STATUS "${TARGET}: the build fails as it should, ${source_name} not finding ${HEADER}")
