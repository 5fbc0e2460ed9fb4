# The Debian package, built with CPack from the same install rules as `cmake --install`:
#   cpack -G DEB --config <build>/CPackConfig.cmake
# scripts/package configures a release build for it and builds the package.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fennimore)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Fennimore")
set(CPACK_PACKAGE_CONTACT "Fennimore maintainers <maintainers@users.noreply.c-seed-2d3e28bc.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "birthday and occasion reminders for the desktop")
set(CPACK_PACKAGE_DESCRIPTION
  "Fennimore keeps birthdays and other yearly occasions in one list, titled
Reminders, and tells how many days are left until each comes round again,
with the age or the number of years where the year is known. Birthdays can
be imported from vCard contacts.
.
The terminal companion fennimore-cli lists, backs up and restores the
reminders, shows what is coming up as text, JSON or desktop notifications
(with a systemd user timer that each user may turn on) and exports them as
an iCalendar file.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The library dependencies are read from the binaries by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window needs a font and shows icons from the hicolor theme.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, hicolor-icon-theme")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Installing or removing the package enables nothing: the icon cache and the desktop
# database are refreshed by dpkg triggers, and each user turns the timer on.
include(CPack)
