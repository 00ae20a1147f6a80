# The Windows package: `cpack -G ZIP` (or `make package-windows`) gives
# vornel10-VERSION-windows-x86_64.zip holding one folder with the program, its guide of one
# screen (ReadMe.txt) and the licence (LICENSE.txt). The program needs no installation and no
# DLL beside it.
# The exe's manifest (paths past 260 characters), version information and icon.
enable_language(RC)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/vornel10.rc.in
  ${CMAKE_BINARY_DIR}/vornel10.rc @ONLY)
target_sources(vornel10 PRIVATE ${CMAKE_BINARY_DIR}/vornel10.rc)
set_property(SOURCE ${CMAKE_BINARY_DIR}/vornel10.rc APPEND PROPERTY OBJECT_DEPENDS
  ${PROJECT_SOURCE_DIR}/packaging/windows/vornel10.manifest
  ${PROJECT_SOURCE_DIR}/packaging/windows/vornel10.ico)

install(TARGETS vornel10 RUNTIME DESTINATION .)
# A plain guide of one screen and the licence, as Windows users open them: .txt names and CR LF
# line ends (the tree keeps them with LF).
foreach(pair "packaging/windows/ReadMe.txt:ReadMe.txt" "LICENSE:LICENSE.txt")
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 target)
  file(READ ${PROJECT_SOURCE_DIR}/${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${CMAKE_BINARY_DIR}/windows-package/${target} "${text}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${source})
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/windows-package/ReadMe.txt
  ${CMAKE_BINARY_DIR}/windows-package/LICENSE.txt DESTINATION .)

set(CPACK_PACKAGE_NAME vornel10)
set(CPACK_PACKAGE_VENDOR "The vornel10 developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME vornel10-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_GENERATOR ZIP)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_STRIP_FILES ON)
include(CPack)
