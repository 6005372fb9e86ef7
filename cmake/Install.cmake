# What `cmake --install` puts under the prefix, and the Debian package made from it:
#   bin/quarry, bin/quarry-terrain
#   share/applications/quarry.desktop
#   share/icons/hicolor/<n>x<n>/apps/quarry.png   drawn by the game itself at build time
#   share/doc/quarry/README.md, controls.md
# Everything else the game shows is made in code; the player's data lives outside the prefix
# (see the README).
include(GNUInstallDirs)

install(TARGETS quarry quarry-terrain RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/app/quarry.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/controls.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quarry)

set(quarry_icons "")
foreach(size 48 128 256)
  set(icon ${CMAKE_BINARY_DIR}/icons/${size}x${size}/quarry.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND $<TARGET_FILE:quarry> --icon ${icon} --icon-size ${size}
    DEPENDS quarry
    COMMENT "Drawing the ${size} px icon")
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  list(APPEND quarry_icons ${icon})
endforeach()
add_custom_target(quarry_icons ALL DEPENDS ${quarry_icons})

set(CPACK_PACKAGE_NAME quarry)
set(CPACK_PACKAGE_VENDOR "The Quarry developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Quarry developers <quarry@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries' packages come from the binaries themselves; the font is read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Find big game on the radar, read the range through the scope and\n take the shot before the countdown runs out. Twelve levels, four rifles and a workshop.")
include(CPack)
