# Installing into a desktop (program, menu entry, icon, AppStream data, manual page)
# and the Debian package built from it by `cpack -G DEB`.
include(GNUInstallDirs)

set(VODIRI_APP_ID br.com.vodiri.vodiri2)
set(pkg_src ${CMAKE_CURRENT_LIST_DIR})
set(pkg_out ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${pkg_out})

# Linked as Debian links its programs: relocations resolved and made read-only at
# start.
target_link_options(VODIri2 PRIVATE -Wl,-z,relro,-z,now)
install(TARGETS VODIri2 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The menu starts the program through this script, in the user's data folder.
install(PROGRAMS ${pkg_src}/vodiri2-menu DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${pkg_src}/${VODIRI_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${pkg_src}/${VODIRI_APP_ID}.metainfo.xml.in
               ${pkg_out}/${VODIRI_APP_ID}.metainfo.xml @ONLY)
install(FILES ${pkg_out}/${VODIRI_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16x16 24x24 32x32 48x48 64x64)
  install(FILES ${pkg_src}/icons/${size}/${VODIRI_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
endforeach()

# Manual page and changelog go compressed, without a time stamp in the archive, so
# that two builds of the same sources give the same package.
find_program(GZIP_PROGRAM gzip REQUIRED)
configure_file(${pkg_src}/changelog ${pkg_out}/changelog @ONLY)
add_custom_command(
  OUTPUT ${pkg_out}/VODIri2.1.gz
  COMMAND ${GZIP_PROGRAM} -9nc ${pkg_src}/VODIri2.1 > ${pkg_out}/VODIri2.1.gz
  DEPENDS ${pkg_src}/VODIri2.1)
add_custom_command(
  OUTPUT ${pkg_out}/changelog.gz
  COMMAND ${GZIP_PROGRAM} -9nc ${pkg_out}/changelog > ${pkg_out}/changelog.gz
  DEPENDS ${pkg_out}/changelog)
add_custom_target(vodiri_packaging_files ALL
  DEPENDS ${pkg_out}/VODIri2.1.gz ${pkg_out}/changelog.gz)
file(CREATE_LINK VODIri2.1.gz ${pkg_out}/vodiri2-menu.1.gz SYMBOLIC)
install(FILES ${pkg_out}/VODIri2.1.gz ${pkg_out}/vodiri2-menu.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${pkg_src}/copyright ${pkg_out}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vodiri2)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vodiri2)
set(CPACK_PACKAGE_VENDOR VODIri)
set(CPACK_PACKAGE_CONTACT "VODIri <contato@vodiri.com.br>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "controle financeiro da micro e pequena empresa")
# Debian wants the long description in lines of at most 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "O VODIri guarda num único arquivo local a empresa, os clientes e"
  "fornecedores, as contas de caixa e bancos, os títulos a receber e a pagar"
  "e os movimentos de tesouraria que os baixam, e produz relatórios em HTML:"
  "contas a receber e a pagar, cadastro, extrato de conta, fluxo de caixa e"
  "resultado financeiro.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://vodiri.com.br)
# The libraries the program links are found by dpkg-shlibdeps; the SQLite driver and
# the platform plugins are loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, qt6-qpa-plugins")
# Qt's own buttons in Portuguese ("Sim", "Não").
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)
