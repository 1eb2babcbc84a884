# Run by CPack on the staged files before it packs them: turns an
# installation into what a Debian package holds. Manual pages are compressed
# (gzip -n, so the package is the same at every build), and
# /usr/share/doc/wrendoors gets the copyright file and the changelog;
# /usr/share/lintian/overrides tells lintian why the doors are static.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

# CPack computes Depends with dpkg-shlibdeps; without it the package would be
# made all the same, silently with no Depends at all.
find_program(DOORS_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(NOT DOORS_DPKG_SHLIBDEPS)
  message(FATAL_ERROR "DebianFiles: dpkg-shlibdeps is missing, so the package would have no Depends: "
                      "install dpkg-dev (sudo apt-get install dpkg-dev) and make the package again")
endif()

set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${root}/bin/wrnfd")
  message(FATAL_ERROR "DebianFiles: no staged programs below ${root}")
endif()

foreach(program IN LISTS CPACK_DOORS_PROGRAMS)
  execute_process(COMMAND gzip -9nf "${root}/share/man/man1/${program}.1" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

set(doc "${root}/share/doc/wrendoors")
file(COPY "${CPACK_DOORS_DEBIAN_DIR}/copyright" DESTINATION "${doc}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
# One entry for the version being packed, dated now (or SOURCE_DATE_EPOCH).
string(TIMESTAMP DOORS_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file("${CPACK_DOORS_DEBIAN_DIR}/changelog.in" "${doc}/changelog" @ONLY)
file(CHMOD "${doc}/changelog" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
execute_process(COMMAND gzip -9nf "${doc}/changelog" COMMAND_ERROR_IS_FATAL ANY)

file(MAKE_DIRECTORY "${root}/share/lintian/overrides")
file(COPY_FILE "${CPACK_DOORS_DEBIAN_DIR}/lintian-overrides" "${root}/share/lintian/overrides/wrendoors")
file(CHMOD "${root}/share/lintian/overrides/wrendoors" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
