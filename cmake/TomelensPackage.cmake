# The Debian package: everything `cmake --install` puts in place, under /usr.
#
# dpkg-shlibdeps names the packages of the libraries the programs link (Qt 6
# among them; Qt's X11 platform plugin comes with libqt6gui6). The font and
# Qt's Wayland platform are named by hand: Qt loads them at run time (the font
# through fontconfig), not by linking.
# The icon, menu, file-type and manual caches are brought up to date by the
# triggers of the packages that own them, so this package has no maintainer
# scripts, and removing it leaves nothing of its own behind.
set(TOMELENS_PACKAGE_MAINTAINER "Tomelens developers <tomelens@localhost>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tomelens)
set(CPACK_PACKAGE_VENDOR Tomelens)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer for guide files (.NG)")
set(CPACK_PACKAGE_DESCRIPTION
    "Tomelens opens guide files (.NG) in a window: the read-only hypertext
reference databases of short entries, long entries and pull-down menus that
programmers once kept at hand for languages and libraries.

tomelens-dump prints what the viewer shows of a guide, tomelens-grep finds
a text in guides as grep finds it in files, and tomelens-make builds a guide
from a text source.")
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
include(CPack)
