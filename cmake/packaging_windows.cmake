# The Windows package: `cpack -G ZIP` (or `make package-windows`) gives
# vornel10-VERSION-windows-x86_64.zip holding one folder with the program, the user guide and
# the licence. The program needs no installation and no DLL beside it.
# The exe's manifest (paths past 260 characters) and version information.
enable_language(RC)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/vornel10.rc.in
  ${CMAKE_BINARY_DIR}/vornel10.rc @ONLY)
target_sources(vornel10 PRIVATE ${CMAKE_BINARY_DIR}/vornel10.rc)
set_property(SOURCE ${CMAKE_BINARY_DIR}/vornel10.rc APPEND PROPERTY OBJECT_DEPENDS
  ${PROJECT_SOURCE_DIR}/packaging/windows/vornel10.manifest)

install(TARGETS vornel10 RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)

set(CPACK_PACKAGE_NAME vornel10)
set(CPACK_PACKAGE_VENDOR "The vornel10 developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME vornel10-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_GENERATOR ZIP)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_STRIP_FILES ON)
include(CPack)
