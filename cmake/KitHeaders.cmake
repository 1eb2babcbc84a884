# The headers a door author gets: the kit's face (doorkit/include/doorkit/)
# and the headers of base/ and fileseam/ that the face reaches, staged at
# configure time below <dir>/doorkit/ the way they are installed. The lower
# modules' headers go to doorkit/base/ and doorkit/fileseam/, and the
# staged copies include them by those names, so everything installed lies
# below include/doorkit/ and one include directory serves. A face header
# that reaches a header of the kit's own (or of any other module) stops the
# configuration: the installed headers must compile alone.
#
# kit_stage_headers(<dir> <out_var>) sets <out_var> to the staged files'
# paths relative to <dir>.
function(kit_stage_headers dir out_var)
  set(face_dir ${PROJECT_SOURCE_DIR}/doorkit/include/doorkit)
  file(GLOB face RELATIVE ${face_dir} ${face_dir}/*.h)
  set(queue "")
  foreach(header ${face})
    list(APPEND queue doorkit/${header})
  endforeach()
  set(done "")
  while(queue)
    list(POP_FRONT queue name)
    if(name IN_LIST done)
      continue()
    endif()
    list(APPEND done ${name})
    if(name MATCHES "^doorkit/([^/]+\\.h)$")
      set(source ${face_dir}/${CMAKE_MATCH_1})
      set(target doorkit/${CMAKE_MATCH_1})
    elseif(name MATCHES "^(base|fileseam)/([^/]+\\.h)$")
      set(source ${PROJECT_SOURCE_DIR}/${name})
      set(target doorkit/${name})
    else()
      message(FATAL_ERROR "The kit's installed headers would reach \"${name}\", which is not installed")
    endif()
    if(NOT EXISTS ${source})
      message(FATAL_ERROR "The kit's installed headers include \"${name}\", which is no face header")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    file(READ ${source} text)
    string(REGEX MATCHALL "#include \"[^\"]+\"" includes "${text}")
    foreach(include ${includes})
      string(REGEX REPLACE "#include \"([^\"]+)\"" "\\1" included "${include}")
      list(APPEND queue ${included})
    endforeach()
    string(REGEX REPLACE "#include \"(base|fileseam)/" "#include \"doorkit/\\1/" text "${text}")
    # Written only when changed, so a configure run rebuilds nothing.
    get_filename_component(target_dir ${dir}/${target} DIRECTORY)
    file(MAKE_DIRECTORY ${target_dir})
    file(WRITE ${dir}/${target}.new "${text}")
    file(COPY_FILE ${dir}/${target}.new ${dir}/${target} ONLY_IF_DIFFERENT)
    file(REMOVE ${dir}/${target}.new)
    list(APPEND staged ${target})
  endwhile()
  set(${out_var} ${staged} PARENT_SCOPE)
endfunction()
