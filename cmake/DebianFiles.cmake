# Run by CPack on the staged files before it packs them: turns an
# installation into what a Debian package holds. The doors' package and the
# kit's are staged side by side, one directory per install component.
#   wrendoors: manual pages compressed (gzip -n, so the package is the same
#     at every build); /usr/share/lintian/overrides tells lintian why the
#     doors are static.
#   libwrendoorkit-dev: its lintian overrides (the pkg-config file's place).
#   both: /usr/share/doc/<package> gets the copyright file and the
#     changelog.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

# CPack computes Depends with dpkg-shlibdeps; without it the package would be
# made all the same, silently with no Depends at all. It finds the programs
# to give dpkg-shlibdeps with `file`, and without that stops with a message
# that names no package: both are checked here, before anything is packed.
find_program(DOORS_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(NOT DOORS_DPKG_SHLIBDEPS)
  message(FATAL_ERROR "DebianFiles: dpkg-shlibdeps is missing, so the package would have no Depends: "
                      "install dpkg-dev (sudo apt-get install dpkg-dev) and make the package again")
endif()
find_program(DOORS_FILE_UTILITY file)
if(NOT DOORS_FILE_UTILITY)
  message(FATAL_ERROR "DebianFiles: the file utility is missing, which CPack needs to find the programs "
                      "whose libraries give the package its Depends: install it (sudo apt-get install file) "
                      "and make the package again")
endif()

# The copyright file and a changelog of one entry for the version being
# packed, dated now (or SOURCE_DATE_EPOCH).
function(doors_debian_docs root package)
  set(doc "${root}/share/doc/${package}")
  file(MAKE_DIRECTORY "${doc}")
  file(COPY "${CPACK_DOORS_DEBIAN_DIR}/copyright" DESTINATION "${doc}"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  string(TIMESTAMP DOORS_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
  set(DOORS_CHANGELOG_PACKAGE ${package})
  configure_file("${CPACK_DOORS_DEBIAN_DIR}/changelog.in" "${doc}/changelog" @ONLY)
  file(CHMOD "${doc}/changelog" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  execute_process(COMMAND gzip -9nf "${doc}/changelog" COMMAND_ERROR_IS_FATAL ANY)
endfunction()

set(doors "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/doors${CPACK_PACKAGING_INSTALL_PREFIX}")
set(kit "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/kitdev${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${doors}/bin/wrnfd")
  message(FATAL_ERROR "DebianFiles: no staged programs below ${doors}")
endif()
if(NOT EXISTS "${kit}/include/doorkit/door_kit.h")
  message(FATAL_ERROR "DebianFiles: no staged kit headers below ${kit}")
endif()

foreach(program IN LISTS CPACK_DOORS_PROGRAMS)
  execute_process(COMMAND gzip -9nf "${doors}/share/man/man1/${program}.1" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
doors_debian_docs("${doors}" wrendoors)
doors_debian_docs("${kit}" libwrendoorkit-dev)

function(doors_lintian_overrides root package source)
  file(MAKE_DIRECTORY "${root}/share/lintian/overrides")
  file(COPY_FILE "${CPACK_DOORS_DEBIAN_DIR}/${source}" "${root}/share/lintian/overrides/${package}")
  file(CHMOD "${root}/share/lintian/overrides/${package}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()
doors_lintian_overrides("${doors}" wrendoors lintian-overrides)
doors_lintian_overrides("${kit}" libwrendoorkit-dev kit-lintian-overrides)
