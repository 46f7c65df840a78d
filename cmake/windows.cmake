# A build for Windows with Debian's mingw-w64 compilers (g++-mingw-w64-*),
# included by a toolchain file that has set zyl_windows_processor and
# zyl_windows_triplet.  The programs built for 64-bit Windows run under
# wine64, where it is installed; the 32-bit ones under the 32-bit Wine that
# ZYL_WINE names, where it is given, which only the test command's i386 root
# of its own holds (scripts/wine32-root.sh: Wine's 32-bit half would replace
# many of a 64-bit machine's packages), and are built only where not.
# ZYL_WINE is the Wine that runs the build's programs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${zyl_windows_processor})
set(CMAKE_CXX_COMPILER ${zyl_windows_triplet}-g++-posix)
# GoogleTest's project asks for a C compiler too.
set(CMAKE_C_COMPILER ${zyl_windows_triplet}-gcc-posix)
set(CMAKE_RC_COMPILER ${zyl_windows_triplet}-windres)
if(zyl_windows_processor STREQUAL x86_64)
  find_program(ZYL_WINE NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
  find_program(ZYL_WINE wine64)
else()
  set(ZYL_WINE "" CACHE FILEPATH "The 32-bit Wine to run the build's programs, as the tests see it")
endif()
if(ZYL_WINE)
  # Debian 13's Wine 10 aborts at start ("free(): invalid pointer")
  # whenever TMPDIR is set, as it is in the test command's runs; Windows
  # programs take their temporary directory from the Wine prefix anyway.
  set(CMAKE_CROSSCOMPILING_EMULATOR env -u TMPDIR ${ZYL_WINE})
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${zyl_windows_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
