# Cross build for 64-bit Windows with Debian's mingw-w64 (POSIX threads).
#
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DVTR_SQLITE_AMALGAMATION_DIR=<folder with sqlite3.c and sqlite3.h>
#
# scripts/windows_deps.sh prepares the SQLite amalgamation; GoogleTest is
# built from Debian's /usr/src/googletest with this toolchain. Tests and the
# example host run under Wine (CMAKE_CROSSCOMPILING_EMULATOR).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VTR_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VTR_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VTR_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${VTR_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VTR_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian's wine64 package puts its loader here; a wine in PATH also does.
find_program(VTR_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(VTR_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VTR_WINE})
endif()
