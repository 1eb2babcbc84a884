# The door kit for other door authors, installed in the component "kitdev"
# (the Debian package libwrendoorkit-dev): one static library, libdoorkit.a,
# holding the kit and what it needs of base/ and fileseam/; the face headers
# below include/doorkit/ (cmake/KitHeaders.cmake), with the generated
# doorkit/version.h; the CMake package wrendoorkit (target
# wrendoorkit::doorkit, a version file accepting the same major version);
# the pkg-config file wrendoorkit.pc; the author's guide and the example
# doors. The board library's face is for the doors alone and is not
# installed.
include(CMakePackageConfigHelpers)
include(cmake/KitHeaders.cmake)

set(KIT_COMPONENT kitdev)
set(KIT_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/wrendoorkit)
set(KIT_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/libwrendoorkit-dev)
set(KIT_STAGE ${CMAKE_BINARY_DIR}/kit-package)

# One archive of the three modules' objects, so an outside door links one
# library, and no libbase.a lands in the library directory.
add_library(doorkit_package STATIC $<TARGET_OBJECTS:doorkit> $<TARGET_OBJECTS:fileseam> $<TARGET_OBJECTS:base>)
set_target_properties(doorkit_package PROPERTIES OUTPUT_NAME doorkit EXPORT_NAME doorkit
                      ARCHIVE_OUTPUT_DIRECTORY ${KIT_STAGE}/lib LINKER_LANGUAGE CXX)
# It compiles nothing of its own; the settings are linked for the build's
# check, and only in the build tree, so the installed target does not ask
# for them.
target_link_libraries(doorkit_package PRIVATE $<BUILD_INTERFACE:doors::build_settings>)
target_compile_features(doorkit_package INTERFACE cxx_std_20)
target_include_directories(doorkit_package INTERFACE $<BUILD_INTERFACE:${KIT_STAGE}/include>
                           $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)

kit_stage_headers(${KIT_STAGE}/include kit_headers)
foreach(header ${kit_headers})
  get_filename_component(subdir ${header} DIRECTORY)
  install(FILES ${KIT_STAGE}/include/${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${subdir}
          COMPONENT ${KIT_COMPONENT})
endforeach()
install(FILES ${DOORKIT_GENERATED_INCLUDE}/doorkit/version.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/doorkit
        COMPONENT ${KIT_COMPONENT})

install(TARGETS doorkit_package EXPORT wrendoorkitTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        COMPONENT ${KIT_COMPONENT})
install(EXPORT wrendoorkitTargets NAMESPACE wrendoorkit:: DESTINATION ${KIT_CMAKE_DIR} COMPONENT ${KIT_COMPONENT})
configure_package_config_file(${PROJECT_SOURCE_DIR}/packaging/kit/wrendoorkitConfig.cmake.in
                              ${KIT_STAGE}/wrendoorkitConfig.cmake INSTALL_DESTINATION ${KIT_CMAKE_DIR})
write_basic_package_version_file(${KIT_STAGE}/wrendoorkitConfigVersion.cmake VERSION ${DOORKIT_VERSION}
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${KIT_STAGE}/wrendoorkitConfig.cmake ${KIT_STAGE}/wrendoorkitConfigVersion.cmake
        DESTINATION ${KIT_CMAKE_DIR} COMPONENT ${KIT_COMPONENT})

# pkg-config finds the prefix from the file's own place, so an installation
# below any prefix (or DESTDIR) works unchanged.
file(RELATIVE_PATH DOORKIT_PC_PREFIX_FROM_PCDIR /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
configure_file(${PROJECT_SOURCE_DIR}/packaging/kit/wrendoorkit.pc.in ${KIT_STAGE}/wrendoorkit.pc @ONLY)
install(FILES ${KIT_STAGE}/wrendoorkit.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT ${KIT_COMPONENT})

# The guide and the reference need no other page of the tree
# (KitReference.TheInstalledPagesPointOnlyAtWhatIsInstalled).
install(FILES ${PROJECT_SOURCE_DIR}/docs/kit.md ${PROJECT_SOURCE_DIR}/docs/kit-reference.md DESTINATION ${KIT_DOC_DIR}
        COMPONENT ${KIT_COMPONENT})
foreach(example hello-door oneliner-wall)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/${example}/ DESTINATION ${KIT_DOC_DIR}/examples/${example}
          COMPONENT ${KIT_COMPONENT} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endforeach()

# The build compiles every installed header alone, seeing only the staged
# include directory: a header that needs one not installed fails the build.
if(DOORS_TESTS)
  set(probes "")
  foreach(header ${kit_headers})
    string(MAKE_C_IDENTIFIER ${header} probe)
    set(probe_file ${KIT_STAGE}/probes/${probe}.cc)
    if(NOT EXISTS ${probe_file})
      file(WRITE ${probe_file} "// Compiles the installed header ${header} alone.\n#include \"${header}\"\n")
    endif()
    list(APPEND probes ${probe_file})
  endforeach()
  add_library(kit_installed_headers OBJECT ${probes})
  target_include_directories(kit_installed_headers PRIVATE ${KIT_STAGE}/include)
  target_link_libraries(kit_installed_headers PRIVATE doors::build_settings)
endif()

# The kit as an outside door uses it: installed into a scratch prefix of the
# example's own, each example door built against that alone (find_package,
# then pkg-config) and driven by its ci-check.sh: hello-door through a pty
# in board mode; oneliner-wall as two nodes (a pty and a handed-over socket)
# writing the shared files at once, and a hang-up mid-round that the end
# hook saves. Not with the sanitizers: an outside door would have to link
# their runtimes.
if(DOORS_TESTS AND NOT DOORS_SANITIZE)
  foreach(example hello-door oneliner-wall)
    string(REPLACE "-" "_" test ${example})
    set(scratch ${CMAKE_BINARY_DIR}/kit-package/${example})
    add_test(NAME KitPackage.${test}
             COMMAND bash -c "rm -rf '${scratch}' && '${CMAKE_COMMAND}' --install '${CMAKE_BINARY_DIR}' --prefix \
'${scratch}/prefix' --component ${KIT_COMPONENT} >/dev/null && \
bash '${PROJECT_SOURCE_DIR}/examples/${example}/ci-check.sh' '${scratch}/prefix' '${scratch}/work'")
    set_tests_properties(KitPackage.${test} PROPERTIES LABELS kit-package TIMEOUT 240 SKIP_RETURN_CODE 77)
  endforeach()
endif()
