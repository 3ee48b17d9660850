# Installing the game (cmake --install) and its packages (make package: a .deb and a .tar.gz).
#   <prefix>/bin/gunman
#   <prefix>/share/gunman/{content,icons}             found at run time from the program's place
#   <prefix>/share/applications/org.gunman.Gunman.desktop
#   <prefix>/share/icons/hicolor/<N>x<N>/apps/org.gunman.Gunman.png, scalable/apps/...svg
#   <prefix>/share/metainfo/org.gunman.Gunman.metainfo.xml
#   <prefix>/share/man/man6/gunman.6.gz
include(GNUInstallDirs)

set(GUNMAN_APP_ID org.gunman.Gunman)
# Where the project's pages are published; the store listing's screenshots (docs/screenshots) are
# served from its screenshots/ folder.
set(GUNMAN_HOMEPAGE "https://gunman.example.org" CACHE STRING "The game's home page (AppStream metadata)")
set(GUNMAN_SCREENSHOT_BASE "${GUNMAN_HOMEPAGE}/screenshots")
string(TIMESTAMP GUNMAN_RELEASE_DATE "%Y-%m-%d" UTC)
set(GUNMAN_INSTALL_SHARE ${CMAKE_INSTALL_FULL_DATADIR}/gunman)

set(_desktop ${CMAKE_BINARY_DIR}/desktop)
configure_file(${CMAKE_SOURCE_DIR}/packaging/${GUNMAN_APP_ID}.metainfo.xml.in
  ${_desktop}/${GUNMAN_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/gunman.6.in ${_desktop}/gunman.6 @ONLY)

# The menu's icons, made from the application icon at the sizes desktops look for; the manual,
# compressed as Debian keeps manuals.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(GZIP gzip REQUIRED)
set(_app_svg ${CMAKE_SOURCE_DIR}/content/icons/App.svg)
set(_desktop_files ${_desktop}/gunman.6.gz)
add_custom_command(OUTPUT ${_desktop}/gunman.6.gz
  COMMAND ${GZIP} -9nkf ${_desktop}/gunman.6
  DEPENDS ${_desktop}/gunman.6 VERBATIM)
foreach(size 16 22 24 32 48 64 128 256 512)
  set(_png ${_desktop}/hicolor/${size}x${size}/apps/${GUNMAN_APP_ID}.png)
  add_custom_command(OUTPUT ${_png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_desktop}/hicolor/${size}x${size}/apps
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${_png} ${_app_svg}
    DEPENDS ${_app_svg} VERBATIM)
  list(APPEND _desktop_files ${_png})
endforeach()
add_custom_target(desktop_files ALL DEPENDS ${_desktop_files})

install(TARGETS gunman RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/gunman/content)
if(GUNMAN_RENDER)
  install(DIRECTORY ${GUNMAN_ICON_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/gunman/icons)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${GUNMAN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_desktop}/${GUNMAN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${_desktop}/hicolor/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${_app_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${GUNMAN_APP_ID}.svg)
install(FILES ${_desktop}/gunman.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_PACKAGE_NAME gunman)
set(CPACK_PACKAGE_VENDOR "The gunman developers")
set(CPACK_PACKAGE_CONTACT "The gunman developers <gunman@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D action shooter of short levels, waves and bosses")
set(CPACK_PACKAGE_DESCRIPTION "Steer a gunman across level maps with the mouse, the keys or a gamepad; he aims and fires by himself. Levels come in stages of five, with waves, traps and ten bosses.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${GUNMAN_HOMEPAGE})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_STRIP_FILES OFF)
# gunman_1.0.0_amd64.deb (under /usr, as Debian packages install) and gunman-1.0.0-Linux.tar.gz (bin/ and
# share/ under one folder, to unpack anywhere)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries' packages come from dpkg-shlibdeps; these are what it cannot see: the fonts
# the game reads by path, Mesa's drivers for the window and the opener of store links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1-mesa-dri | libgl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
include(CPack)
