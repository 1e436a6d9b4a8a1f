# The Debian package: everything `cmake --install` puts in place, under /usr.
#
# dpkg-shlibdeps names the packages of the libraries the programs link (Qt 6
# among them; Qt's X11 platform plugin comes with libqt6gui6). The font and
# Qt's Wayland platform are named by hand: Qt loads them at run time (the font
# through fontconfig), not by linking.
# The icon, menu, file-type and manual caches are brought up to date by the
# triggers of the packages that own them, so this package has no maintainer
# scripts, and removing it leaves nothing of its own behind.
# Whoever builds the package for others sets the maintainer; the default
# says that nobody has.
set(TOMELENS_PACKAGE_MAINTAINER "Tomelens developers <maintainer-unset@tomelens.invalid>"
    CACHE STRING "The Maintainer field of the Debian package (name <address>)")
# A build folder configured before keeps the old default, an address that is
# none (lintian refuses it): it gives way to the new one.
if(TOMELENS_PACKAGE_MAINTAINER STREQUAL "Tomelens developers <tomelens@localhost>")
  set_property(CACHE TOMELENS_PACKAGE_MAINTAINER PROPERTY VALUE
               "Tomelens developers <maintainer-unset@tomelens.invalid>")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tomelens)
set(CPACK_PACKAGE_VENDOR Tomelens)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer for guide files (.NG)")
set(CPACK_PACKAGE_DESCRIPTION
    "Tomelens opens guide files (.NG) in a window: the read-only hypertext
reference databases of short entries, long entries and pull-down menus that
programmers once kept at hand for languages and libraries.

tomelens-dump prints what the viewer shows of a guide, tomelens-grep finds
a text in guides as grep finds it in files, tomelens-html writes guides as a
static web site, and tomelens-make builds a guide from a text source.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TOMELENS_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION doc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, qt6-wayland")
# Double-clicking a guide needs the file-type database; printing needs lp.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TOMELENS_HOMEPAGE}")

# The copyright file and the Debian changelog, whose entry is this version
# (dated the release's day) and names the maintainer; compressed as Debian
# compresses it, with no name or time in the gzip header.
set(TOMELENS_DEBIAN_VERSION "${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
execute_process(COMMAND date -u -R -d "${TOMELENS_RELEASE_DATE} 12:00:00"
                OUTPUT_VARIABLE TOMELENS_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${PROJECT_BINARY_DIR}/debian/changelog.Debian @ONLY)
# The entries of the packages before, which this version follows.
if(PROJECT_VERSION VERSION_GREATER 0.1.0)
  file(READ ${PROJECT_SOURCE_DIR}/cmake/debian/changelog.earlier earlier)
  file(APPEND ${PROJECT_BINARY_DIR}/debian/changelog.Debian "${earlier}")
endif()
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz
  COMMAND gzip -9nkf ${PROJECT_BINARY_DIR}/debian/changelog.Debian
  DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.Debian
  COMMENT "Compressing the Debian changelog")
add_custom_target(tomelens_debian_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz
        DESTINATION share/doc/tomelens)
include(CPack)
