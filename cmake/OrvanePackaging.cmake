# Installation in the standard places of a Linux desktop, and a Debian package of it (cpack -G DEB).
include(GNUInstallDirs)

set(ORVANE_APP_ID org.brellix.Orvane)
# The shared app library is private to the program: it goes beside it, found through the run path.
set(ORVANE_PRIVATE_LIBDIR ${CMAKE_INSTALL_LIBDIR}/orvane)

set_target_properties(orvane PROPERTIES INSTALL_RPATH "$ORIGIN/../${ORVANE_PRIVATE_LIBDIR}")
install(TARGETS orvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS OrvaneApp LIBRARY DESTINATION ${ORVANE_PRIVATE_LIBDIR})

set(packaging ${PROJECT_SOURCE_DIR}/packaging)
install(FILES ${packaging}/${ORVANE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${packaging}/${ORVANE_APP_ID}.metainfo.xml ${CMAKE_BINARY_DIR}/${ORVANE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${ORVANE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${packaging}/${ORVANE_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The tray's pictures are built into the program; installed too, as status icons of the theme, for
# panels and notification areas that look icons up by name.
foreach(status idle recording processing)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/icons/tray_${status}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/22x22/status
          RENAME ${ORVANE_APP_ID}-tray-${status}.png)
endforeach()

set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VENDOR Orvane)
set(CPACK_PACKAGE_CONTACT "Orvane <support@orvane.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Dictate into any window with a hotkey")
set(CPACK_PACKAGE_HOMEPAGE_URL ${ORVANE_WEBSITE_URL})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The libraries the program links are found by dpkg-shlibdeps; what it loads at run time is named here:
# the SQLite driver of the preference store, the SVG icon reader, Qt's Wayland platform plugin (the
# window in a Wayland session without XWayland) and the offline recognizer's model.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/app)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6svg6, qt6-wayland, pocketsphinx-en-us")
# Account secrets live in the desktop's Secret Service.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS gnome-keyring)
include(CPack)
