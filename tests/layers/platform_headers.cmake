# Fails when a file of the program outside services/platform/ includes a header of a platform:
# POSIX (unistd.h, fcntl.h, poll.h, termios.h, signal.h, langinfo.h, dirent.h, sys/...),
# curses (curses.h, ncurses.h, term.h) or Win32 (windows.h and the rest). The C and C++
# standard libraries are fine everywhere. Run as: cmake -DSOURCE_DIR=... -P platform_headers.cmake
set(platform_header
    "^[ \t]*#[ \t]*include[ \t]*<(unistd|fcntl|poll|termios|signal|langinfo|dirent|pwd|grp|dlfcn|pthread|sys/[a-z_]+|curses|ncurses|ncursesw/[a-z_]+|term|windows|winbase|wincon|winuser|io|direct)\\.h>")
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/services/*.h ${SOURCE_DIR}/services/*.cpp
     ${SOURCE_DIR}/repair/*.h ${SOURCE_DIR}/repair/*.cpp)
set(offenders "")
foreach(source ${sources})
  if(source MATCHES "^services/platform/")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "#[ \t]*include")
  foreach(line ${lines})
    if(line MATCHES "${platform_header}")
      list(APPEND offenders "${source}: ${line}")
    endif()
  endforeach()
endforeach()
if(offenders)
  list(JOIN offenders "\n  " listed)
  message(FATAL_ERROR "platform headers outside services/platform/:\n  ${listed}")
endif()
list(LENGTH sources checked)
message(STATUS "${checked} files checked: no platform header outside services/platform/")
