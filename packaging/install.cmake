# Installing the desktop program under any prefix (/usr, /usr/local, ~/.local) as the
# freedesktop specifications expect, and the Debian package built from the same rules.
# Included at the end of the top-level CMakeLists.txt; nothing to install without the GUI.
if(NOT TARGET ilvane)
  return()
endif()

include(GNUInstallDirs)

# Bump together with the project's version: the AppStream release and the man page carry it.
set(ILVANE_RELEASE_DATE "2026-12-18")
set(ILVANE_APP_ID "app.ilvane.reminders")
set(ILVANE_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(ILVANE_PACKAGING_OUT ${PROJECT_BINARY_DIR}/packaging)

install(TARGETS ilvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The program looks for its view host next to itself in the build tree and in
# libexec/ilvane/ once installed, never through PATH.
if(TARGET ilvane-view)
  install(TARGETS ilvane-view RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/ilvane)
endif()

# Icons: the logo the pages show, rendered at the sizes desktops ask the icon theme for.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(ILVANE_LOGO ${PROJECT_SOURCE_DIR}/ui/pictures/src/logo.svg)
set(ILVANE_ICON_PNGS)
foreach(size 16 22 24 32 48 64 128 256 512)
  set(png ${ILVANE_PACKAGING_OUT}/icons/${size}x${size}/${ILVANE_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ILVANE_PACKAGING_OUT}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -b none ${ILVANE_LOGO} -o ${png}
    DEPENDS ${ILVANE_LOGO}
    VERBATIM)
  list(APPEND ILVANE_ICON_PNGS ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${ILVANE_LOGO} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${ILVANE_APP_ID}.svg)

# Man page, compressed as Debian wants it (-n: no time stamp, so builds are repeatable).
configure_file(${ILVANE_PACKAGING_DIR}/ilvane.1.in ${ILVANE_PACKAGING_OUT}/ilvane.1 @ONLY)
add_custom_command(OUTPUT ${ILVANE_PACKAGING_OUT}/ilvane.1.gz
  COMMAND sh -c "gzip -9n < \"$0\" > \"$1\"" ${ILVANE_PACKAGING_OUT}/ilvane.1 ${ILVANE_PACKAGING_OUT}/ilvane.1.gz
  DEPENDS ${ILVANE_PACKAGING_OUT}/ilvane.1
  VERBATIM)
install(FILES ${ILVANE_PACKAGING_OUT}/ilvane.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

add_custom_target(ilvane_install_data ALL DEPENDS ${ILVANE_ICON_PNGS} ${ILVANE_PACKAGING_OUT}/ilvane.1.gz)

configure_file(${ILVANE_PACKAGING_DIR}/${ILVANE_APP_ID}.metainfo.xml.in
  ${ILVANE_PACKAGING_OUT}/${ILVANE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${ILVANE_PACKAGING_OUT}/${ILVANE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The desktop entry names the installed program by its full path, so a launcher finds
# it even where the prefix's bin/ is not on the session's PATH (~/.local/bin often is
# not). The prefix is only known at install time (cmake --install --prefix, CPack).
install(CODE "
  set(ILVANE_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(ILVANE_APPLICATIONS_DIR \"${CMAKE_INSTALL_DATADIR}/applications\")
  set(ILVANE_DESKTOP_IN \"${ILVANE_PACKAGING_DIR}/${ILVANE_APP_ID}.desktop.in\")
  set(ILVANE_DESKTOP_OUT \"${ILVANE_PACKAGING_OUT}/installed/${ILVANE_APP_ID}.desktop\")
  include(\"${ILVANE_PACKAGING_DIR}/desktop-entry.cmake\")
")

# The Debian package: bash scripts/package. Ownership and modes come from the rules
# above; the icon cache and the desktop database are refreshed by the triggers of
# hicolor-icon-theme / gtk-update-icon-cache and desktop-file-utils, so the package
# needs no maintainer scripts. It never touches the person's data folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ilvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calm desktop companion for wellness and personal reminders")
# The summary is the package's synopsis; this is the text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Ilvane waits in the system tray and shows a small card above your other
windows when a reminder is due: once, daily, on chosen weekdays or every few
minutes inside a time window. It also runs focus sessions with a floating
timer and keeps an agenda, a calendar and statistics of your progress.")
set(CPACK_PACKAGE_CONTACT "Ilvane <${ILVANE_FEEDBACK_ADDRESS}>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Read at run time, not linked: the IANA zones for local times.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "tzdata")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
# The install rules then see the package's prefix as CMAKE_INSTALL_PREFIX, as a plain
# cmake --install does, and the desktop entry names /usr/bin/ilvane.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
include(CPack)

if(ILVANE_TESTS)
  # Needs desktop-file-validate (package desktop-file-utils, in scripts/setup).
  add_test(NAME packaging_desktop_entry
    COMMAND python3 ${ILVANE_PACKAGING_DIR}/tests/desktop_entry_exec.py ${PROJECT_SOURCE_DIR} ${ILVANE_PACKAGING_OUT}/test)
  set_tests_properties(packaging_desktop_entry PROPERTIES LABELS "packaging")
endif()
