# What puts the viewer on a desktop and in a software centre, under its
# application id: the icon at the icon theme's sizes, the desktop entry
# (and the entry's old name, kept for one version), the file type of guides
# and the AppStream entry with the release notes of this version.
set(TOMELENS_APP_ID org.tomelens.tomelens)
# The day this version is released: the AppStream release and the Debian
# changelog give it.
set(TOMELENS_RELEASE_DATE 2027-01-02)
set(TOMELENS_HOMEPAGE "https://tomelens.org" CACHE STRING
    "The project's web address; the screenshots of the software-centre entry are under docs/ there")
# No licence has been granted yet: all rights reserved (see the copyright file).
set(TOMELENS_PROJECT_LICENSE LicenseRef-proprietary)

set(resources ${PROJECT_SOURCE_DIR}/src/resources)
foreach(size 16 32 48 64 128 256)
  install(FILES ${resources}/icons/tomelens-${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps
          RENAME ${TOMELENS_APP_ID}.png)
endforeach()
install(FILES ${resources}/icons/tomelens.svg DESTINATION share/icons/hicolor/scalable/apps
        RENAME ${TOMELENS_APP_ID}.svg)
install(FILES ${resources}/${TOMELENS_APP_ID}.desktop ${resources}/tomelens.desktop DESTINATION share/applications)
install(FILES ${resources}/guide-mime.xml DESTINATION share/mime/packages RENAME tomelens.xml)

configure_file(${resources}/${TOMELENS_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/${TOMELENS_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${TOMELENS_APP_ID}.metainfo.xml DESTINATION share/metainfo)
