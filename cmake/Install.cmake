# Installing like a desktop program: `cmake --install` puts the program, its desktop entry, icons,
# AppStream metainfo and man page under the prefix, and CPack turns the same tree into a .deb.
include(GNUInstallDirs)

# The English texts beside the identity in cmake/VersionInfo.cmake, for desktops not in Chinese.
set(VANTELLO_FILE_DESCRIPTION_EN "Text editor")
set(VANTELLO_COMMENT_EN "An advanced program for editing simple text.")
set(VANTELLO_HOMEPAGE "https://vantello.org")
# The day this version was released, for the metainfo and the man page.
set(VANTELLO_RELEASE_DATE "2026-12-16")
# AppStream wants a summary without a closing full stop.
string(REGEX REPLACE "\\.$" "" VANTELLO_COMMENT_EN_SHORT "${VANTELLO_COMMENT_EN}")
string(REGEX REPLACE "。$" "" VANTELLO_COMMENT_SHORT "${VANTELLO_COMMENT}")

set(data_dir ${PROJECT_SOURCE_DIR}/data)
set(data_out ${PROJECT_BINARY_DIR}/data)
configure_file(${data_dir}/vantello.desktop.in ${data_out}/vantello.desktop @ONLY)
configure_file(${data_dir}/org.vantello.Vantello.metainfo.xml.in ${data_out}/org.vantello.Vantello.metainfo.xml @ONLY)
configure_file(${data_dir}/vantello.1.in ${data_out}/vantello.1 @ONLY)

# Debian ships man pages compressed, without a time stamp, so the package builds the same every time.
add_custom_command(OUTPUT ${data_out}/vantello.1.gz
  COMMAND gzip -9n -c ${data_out}/vantello.1 > ${data_out}/vantello.1.gz
  DEPENDS ${data_out}/vantello.1 VERBATIM)
add_custom_target(vantello_man_page ALL DEPENDS ${data_out}/vantello.1.gz)

install(TARGETS vantello RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${data_out}/vantello.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${data_out}/org.vantello.Vantello.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${data_out}/vantello.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The licence, where Debian looks for a package's copyright.
install(FILES ${data_dir}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vantello)

# The icons that assets/ renders, in the hicolor theme under the name the desktop entry uses.
set(hicolor ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
foreach(size png IN ZIP_LISTS VANTELLO_ICON_SIZES VANTELLO_ICON_PNGS)
  install(FILES ${png} DESTINATION ${hicolor}/${size}x${size}/apps RENAME vantello.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/assets/vantello.svg DESTINATION ${hicolor}/scalable/apps)

set(CPACK_PACKAGE_NAME vantello)
set(CPACK_PACKAGE_VENDOR "${VANTELLO_AUTHOR_EN}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${VANTELLO_FILE_DESCRIPTION_EN} for GBK and UTF-8 plain text")
set(CPACK_PACKAGE_DESCRIPTION
  "A small single-window plain-text editor for Simplified Chinese that keeps every byte of GBK (code page 936) and UTF-8 files.")
set(CPACK_PACKAGE_HOMEPAGE_URL "${VANTELLO_HOMEPAGE}")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VANTELLO_AUTHOR_EN} <developers@vantello.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the program looks for at run time besides the libraries it links: Chinese fonts, the Chinese
# texts of Qt's own dialogs, and the desktop's tools for opening files.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, qt6-translations-l10n, xdg-utils")
set(CPACK_STRIP_FILES ON)
include(CPack)
