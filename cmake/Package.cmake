# The Debian packages, made by CPack from the release build (`cmake --workflow
# --preset release`): wrendoors_<version>_<arch>.deb (the doors) and
# libwrendoorkit-dev_<version>_<arch>.deb (the door kit), with the installed
# files under /usr. The dependencies are computed from the programs by
# dpkg-shlibdeps; the static doors need none.
set(DOORS_PACKAGE_MAINTAINER "Wrendoors maintainers <maintainers@wrendoors.example>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wrendoors)
set(CPACK_PACKAGE_VENDOR "Wrendoors")
set(CPACK_PACKAGE_CONTACT "${DOORS_PACKAGE_MAINTAINER}")
# The package's long description, as dpkg shows it: lines of at most 80.
string(JOIN "\n" CPACK_DEBIAN_DOORS_DESCRIPTION
  "bulletin-board doors to keep a caller's file area and conference"
  "Two door programs for multi-node bulletin boards, and the sysop's tool for"
  "the board's data files."
  ""
  "Wrenfield (wrnfd) is a menu door: the caller saves the current file area"
  "and message conference, chooses new ones (allowed by security level and,"
  "for private ones, by the board's access matrices), resets the saved pair"
  "or looks at all four values. Wrenmarsh (wrnms) runs at logon with no"
  "dialogue and makes the saved pair current again. wrnboard checks a door"
  "installation, makes a sample board, and shows and sets any record of the"
  "board's files."
  ""
  "A sample installation for a door directory is in /usr/share/wrendoors/door.")
# Two packages, one per install component: wrendoors (the doors' files) and
# libwrendoorkit-dev (the door kit for other door authors).
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL doors kitdev)
set(CPACK_DEBIAN_DOORS_PACKAGE_NAME wrendoors)
set(CPACK_DEBIAN_KITDEV_PACKAGE_NAME libwrendoorkit-dev)
set(CPACK_DEBIAN_KITDEV_PACKAGE_SECTION libdevel)
# The kit is a static C++20 library: a door built on it needs a C++20
# standard library's headers and the compiler that goes with one.
# dpkg-shlibdeps finds nothing in a static library, so these are stated.
set(CPACK_DEBIAN_KITDEV_PACKAGE_DEPENDS "libstdc++-12-dev | libstdc++-dev")
set(CPACK_DEBIAN_KITDEV_PACKAGE_RECOMMENDS "g++ (>= 4:12) | clang (>= 1:14), pkg-config | cmake (>= 3.20)")
# Each package's description: its first line is the summary.
string(JOIN "\n" CPACK_DEBIAN_KITDEV_DESCRIPTION
  "door kit for bulletin-board door programs: static library and headers"
  "The door kit the Wrenfield and Wrenmarsh doors run on, for other doors"
  "written in C++20: one caller's session from the board's drop file (twelve"
  "formats) on standard I/O, a telnet socket or a serial port; screens, keys,"
  "time limits, carrier and an error file a sysop can read."
  ""
  "It holds the static library, its headers, the CMake package wrendoorkit,"
  "the pkg-config file wrendoorkit.pc, the author's guide and an example door.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DOORS_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# What a Debian package needs beyond `cmake --install`: compressed manual
# pages, the copyright file, the changelog and the lintian overrides.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebianFiles.cmake)
set(CPACK_DOORS_DEBIAN_DIR ${PROJECT_SOURCE_DIR}/packaging/debian)
set(CPACK_DOORS_PROGRAMS ${DOORS_PROGRAMS})

include(CPack)
