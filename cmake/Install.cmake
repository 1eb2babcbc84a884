# What `cmake --install` puts under the prefix: the three programs, their
# manual pages, the sample installation of examples/door (ready to copy into
# a door directory) and the documentation. DESTDIR and --strip work as usual.
include(GNUInstallDirs)

# These files are the doors' component (the package wrendoors); the door
# kit's are in "kitdev" (cmake/KitPackage.cmake).
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME doors)

# Installed directories are 0755 whatever the umask of the build, as a
# Debian package needs them.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(DOORS_PROGRAMS wrnfd wrnms wrnboard)
set(DOORS_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/wrendoors)

install(TARGETS ${DOORS_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

foreach(program IN LISTS DOORS_PROGRAMS)
  install(FILES ${PROJECT_SOURCE_DIR}/man/${program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/door/ DESTINATION ${DOORS_SHARE_DIR}/door
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# The README links to docs/, so the pages keep that place beside it.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
