# The `demo` target: a sample installation in <build>/demo/door, a sample
# board in <build>/demo/board (made once by wrnboard, then kept so changes
# stay between runs), and Wrenfield run there on this terminal in local mode.
# wrnms is built too, for the README's next step: applying the saved pair.
set(DEMO_DIR ${CMAKE_BINARY_DIR}/demo)

if(TARGET wrnboard)
  add_custom_command(
    OUTPUT ${DEMO_DIR}/board/made
    COMMAND ${CMAKE_COMMAND} -E make_directory ${DEMO_DIR}/board
    COMMAND $<TARGET_FILE:wrnboard> sample ${DEMO_DIR}/board/main ${DEMO_DIR}/board/node1 --force
    COMMAND ${CMAKE_COMMAND} -E touch ${DEMO_DIR}/board/made
    DEPENDS wrnboard
    COMMENT "Making the sample board in ${DEMO_DIR}/board")
else()
  add_custom_command(
    OUTPUT ${DEMO_DIR}/board/made
    COMMAND ${CMAKE_COMMAND} -E make_directory ${DEMO_DIR}/board/main/MWORK ${DEMO_DIR}/board/node1/NWORK
    COMMAND ${CMAKE_COMMAND} -E touch ${DEMO_DIR}/board/made)
endif()

# `cmake --workflow` gives its build steps no terminal (standard input is
# /dev/null), so the door is put on the terminal itself.
file(WRITE ${DEMO_DIR}/run-door.sh "cd \"$1\" && exec \"$2\" </dev/tty >/dev/tty\n")

add_custom_target(demo
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/examples/door ${DEMO_DIR}/door
  COMMAND sh ${DEMO_DIR}/run-door.sh ${DEMO_DIR}/door $<TARGET_FILE:wrnfd>
  DEPENDS wrnfd wrnms ${DEMO_DIR}/board/made
  USES_TERMINAL
  VERBATIM
  COMMENT "Running Wrenfield locally in ${DEMO_DIR}/door (F8 or 6 leaves)")
