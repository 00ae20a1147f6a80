# The Windows package: `cpack -G ZIP` (or `make package-windows`) gives
# vornel10-VERSION-windows-x86_64.zip holding one folder with the program, the user guide and
# the licence. The program needs no installation and no DLL beside it.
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
