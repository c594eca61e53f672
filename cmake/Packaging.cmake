# The man page, gzipped at build time as Debian wants it (-n: no name or time
# stamp, so the same page always makes the same bytes), and the Debian package:
# `cpack -G DEB` in a build folder (scripts/package) makes
# tilora_<version>-1_<arch>.deb of what `cmake --install` installs, under /usr.

set(TILORA_MAN_PAGE ${PROJECT_SOURCE_DIR}/data/man/tilora.1)
set(TILORA_MAN_PAGE_GZ ${PROJECT_BINARY_DIR}/man/tilora.1.gz)
add_custom_command(OUTPUT ${TILORA_MAN_PAGE_GZ}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
  COMMAND gzip -9n -c ${TILORA_MAN_PAGE} > ${TILORA_MAN_PAGE_GZ}
  DEPENDS ${TILORA_MAN_PAGE}
  COMMENT "Compressing the man page tilora(1)"
  VERBATIM)
add_custom_target(tilora_man_page ALL DEPENDS ${TILORA_MAN_PAGE_GZ})
install(FILES ${TILORA_MAN_PAGE_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tilora)
set(CPACK_PACKAGE_VENDOR Tilora)
set(CPACK_PACKAGE_CONTACT "Tilora maintainers <maintainers@tilora.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "place and size windows on X11 desktops")
# The extended description, in lines short enough for package managers' views.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Tilora places and sizes the windows of other applications on X11 desktops"
  "with any EWMH window manager. It lives in the system tray and offers a layout"
  "mode (a hotkey, then the arrow keys), per-application grid rules for new"
  "windows, a memory of each window's frame and working groups with an"
  "Alt+Tab-style panel. Its command line lays windows out from window manager"
  "key bindings and scripts, and moves rules between machines.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies are those of the binary, found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
