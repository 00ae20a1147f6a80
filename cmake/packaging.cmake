# Installation and packaging: `cmake --install` puts the program in bin/ and its manual page in
# share/man/man1/, with the user guide beside the documentation; `cpack -G DEB` (or
# `make package`) builds a Debian package of the same files, installed under /usr.
include(GNUInstallDirs)

install(TARGETS vornel10 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/man/vornel10.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME vornel10)
set(CPACK_PACKAGE_VENDOR "The vornel10 developers")
set(CPACK_PACKAGE_CONTACT "vornel10 maintainers <maintainers@users.noreply.c-seed-53af6dc3.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "repair the notes file NOTES2.DAT of a PAF genealogy data set in place")
set(CPACK_PACKAGE_DESCRIPTION
    "vornel10 walks every individual's notes chain in NOTES2.DAT and clears the stray bytes left behind the end-of-notes mark. With --check it reports what a repair would change, changing nothing.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links (libc, libstdc++, ncursesw) become the package's depends.
find_program(VORNEL_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(VORNEL_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libncursesw6, libtinfo6")
endif()
include(CPack)
