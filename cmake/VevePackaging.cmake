# The Debian package: `cpack --config <build>/CPackConfig.cmake` writes veve_VERSION_amd64.deb
# from what `cmake --install` puts in place (scripts/package.sh does it for a release build).
include_guard(GLOBAL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veve)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "veve project <veve@example.org>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "veve project <veve@example.org>")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://veve-seal.example.org/)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "designer of Chinese seal images")
# The long description; CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "veve designs Chinese seal (stamp) images: round, oval, square, flat, diamond
and triangular official seals, a finance seal and five square personal-seal
layouts, and templates of the standard seals. The preview is redrawn after
every change; seals are exported as BMP, JPG, GIF and PNG pictures, or as SVG
and PDF at their true size, printed, stamped onto PDF documents, and kept in a
design library or as design files.

The package holds the designer window veve, in Chinese and English, and the
headless renderer veve-render for scripts and batches.")

# The linked libraries come from dpkg-shlibdeps. It cannot see what veve loads or runs by
# name: Qt's SQLite driver (a plugin) and the Chinese of Qt's own dialogs, the converter of
# EMF figures, and the faces that the face catalogue maps the Chinese face names to (libwmf
# draws WMF text with the URW faces; FandolFang, the FangSong, comes with TeX Live).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(VEVE_RUNTIME_PACKAGES
  libqt6sql6-sqlite qt6-translations-l10n emf2svg
  fonts-arphic-uming fonts-arphic-ukai fonts-noto-cjk fonts-arphic-gbsn00lp fonts-liberation2
  fonts-urw-base35 texlive-lang-chinese)
list(JOIN VEVE_RUNTIME_PACKAGES ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# Opening an export in the desktop's viewer goes through xdg-open where no desktop portal does.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)

# The build tree may be a debugging build; the package never carries symbols.
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
