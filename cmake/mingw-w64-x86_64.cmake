# Cross build of the whole tool chain for 64-bit Windows with mingw-w64
# (Debian package g++-mingw-w64-x86-64):
#
#   cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#   cmake --build build-win
#   ctest --test-dir build-win -L windows     # the programs under wine
#
# The programs are linked statically, so they need no run-time DLL beside
# them. The Linux test suites (GoogleTest, lit) stay with the native build;
# this build carries its own tests, which run the Windows programs under wine
# (see windows-tests.cmake).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KZ_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KZ_MINGW_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${KZ_MINGW_TRIPLE}-g++)
set(CMAKE_RC_COMPILER ${KZ_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KZ_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")

# The native test suites need GoogleTest and lit for the host; they are not
# built here.
set(KZ_TESTS OFF CACHE BOOL "Build the tests" FORCE)

# Wine runs what this build makes, for ctest and for CMake's own checks.
find_program(KZ_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(KZ_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KZ_WINE})
endif()

# Adds the wine tests to the tool chain's project once it is complete.
set(CMAKE_PROJECT_kz8_toolchain_INCLUDE ${CMAKE_CURRENT_LIST_DIR}/windows-tests.cmake)
