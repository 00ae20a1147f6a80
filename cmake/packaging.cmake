# Installation and packaging: `cmake --install` puts the program in bin/, its gzipped manual
# page in share/man/man1/ and, in share/doc/vornel10/, the user guide, the licence as a Debian
# copyright file and the gzipped changelog; `cpack -G DEB` (or `make package`) builds a Debian
# package of the same files, installed under /usr.
include(GNUInstallDirs)

set(CPACK_PACKAGE_CONTACT
    "vornel10 maintainers <maintainers@users.noreply.c-seed-53af6dc3.example>")

# The copyright file in Debian's machine-readable form, its licence text taken from LICENSE
# so the two cannot drift apart: each line indented by one space, an empty line written as
# " .". Written again only when LICENSE or the template changes.
set(VORNEL_DOC_BUILD_DIR ${CMAKE_BINARY_DIR}/doc)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/packaging/copyright.in)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE vornel_license)
string(FIND "${vornel_license}" "Permission is hereby granted" vornel_permission_at)
if(vornel_permission_at LESS 0)
  message(FATAL_ERROR "LICENSE does not hold the MIT licence text")
endif()
string(SUBSTRING "${vornel_license}" ${vornel_permission_at} -1 vornel_license)
string(STRIP "${vornel_license}" vornel_license)
string(REPLACE "\n\n" "\n.\n" vornel_license "${vornel_license}")
string(REPLACE "\n" "\n " VORNEL_LICENSE_BODY " ${vornel_license}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${VORNEL_DOC_BUILD_DIR}/copyright
  @ONLY)

# The manual page and the changelog are installed gzipped at the highest level and without a
# name or time stamp in the gzip header, so the same sources always give the same bytes.
set(vornel_gzipped)
foreach(source man/vornel10.1 packaging/changelog)
  get_filename_component(name ${source} NAME)
  set(gzipped ${VORNEL_DOC_BUILD_DIR}/${name}.gz)
  add_custom_command(OUTPUT ${gzipped}
    COMMAND sh -c "gzip -9 -n -c \"$1\" > \"$2\"" sh ${PROJECT_SOURCE_DIR}/${source} ${gzipped}
    DEPENDS ${PROJECT_SOURCE_DIR}/${source}
    COMMENT "Compressing ${source}"
    VERBATIM)
  list(APPEND vornel_gzipped ${gzipped})
endforeach()
add_custom_target(vornel_docs ALL DEPENDS ${vornel_gzipped})

install(TARGETS vornel10 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${VORNEL_DOC_BUILD_DIR}/vornel10.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/guide.md
  ${VORNEL_DOC_BUILD_DIR}/copyright ${VORNEL_DOC_BUILD_DIR}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME vornel10)
set(CPACK_PACKAGE_VENDOR "The vornel10 developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "repair the notes file NOTES2.DAT of a PAF genealogy data set in place")
# Debian wants the long description in lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION
    "vornel10 walks every individual's notes chain in NOTES2.DAT and clears the
stray bytes left behind the end-of-notes mark, which other programs misread.
With --check it reports what a repair would change, changing nothing.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Folders in the package are 0755 whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The shared libraries the program links (libc, libgcc_s, ncursesw; the C++ library is linked
# in) become the package's depends.
find_program(VORNEL_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(VORNEL_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libncursesw6, libtinfo6")
endif()
include(CPack)
