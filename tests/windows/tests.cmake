# Tests of the Windows build, run under wine with the ctest label "windows".
# Included at the end of the top folder by cmake/windows-tests.cmake in the
# mingw-w64 cross build; lit and FileCheck come from the host, the
# test-only programs from the Linux build (KZ_NATIVE_BUILD_DIR).
set(KZ_WINDOWS_TESTS_DIR ${CMAKE_CURRENT_LIST_DIR})
set(KZ_WINDOWS_TESTS_BINARY_DIR ${CMAKE_BINARY_DIR}/tests/windows)

# Test-only programs, built for Windows beside the tool chain's programs.
include(${PROJECT_SOURCE_DIR}/tests/tools/devenv/CMakeLists.txt)
add_executable(pass_recorder ${PROJECT_SOURCE_DIR}/tests/tools/driver/pass_stub.cpp)
target_link_libraries(pass_recorder PRIVATE kz_warnings)
add_executable(window_listener ${KZ_WINDOWS_TESTS_DIR}/window_listener.cpp)
target_link_libraries(window_listener PRIVATE kz_warnings)
add_executable(interrupted_output ${KZ_WINDOWS_TESTS_DIR}/interrupted_output.cpp)
target_link_libraries(interrupted_output PRIVATE kz_support kz_warnings)

include(${PROJECT_SOURCE_DIR}/cmake/lit-suites.cmake)
find_program(KZ_OBJDUMP NAMES ${CMAKE_OBJDUMP} x86_64-w64-mingw32-objdump)
# The Linux build of the same sources: its test-only programs (objdump8, ...)
# read what the Windows programs write, and its tools are the reference for
# the Windows tools' objects.
set(KZ_NATIVE_BUILD_DIR ${PROJECT_SOURCE_DIR}/build CACHE PATH "The Linux build that the Windows tests compare with")
set(KZ_NATIVE_BIN_DIR ${KZ_NATIVE_BUILD_DIR}/bin)
# One wine prefix for every test, made once before them.
set(KZ_WINE_PREFIX ${KZ_WINDOWS_TESTS_BINARY_DIR}/wine-prefix)
set(KZ_WINDOWS_SITE ${KZ_WINDOWS_TESTS_BINARY_DIR}/lit.site.cfg.py)
configure_file(${KZ_WINDOWS_TESTS_DIR}/lit.site.cfg.py.in ${KZ_WINDOWS_SITE} @ONLY)

find_program(KZ_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine)
add_test(NAME windows.prefix
  COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${KZ_WINE_PREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
          sh ${KZ_WINDOWS_TESTS_DIR}/wine_prefix.sh ${KZ_WINE} ${KZ_WINESERVER})
set_tests_properties(windows.prefix PROPERTIES FIXTURES_SETUP wine_prefix LABELS windows)

# The Windows build's own suites (tests/windows/*) ...
file(GLOB lit_dirs LIST_DIRECTORIES true ${KZ_WINDOWS_TESTS_DIR}/*)
foreach(dir ${lit_dirs})
  if(IS_DIRECTORY ${dir})
    get_filename_component(name ${dir} NAME)
    kz_add_lit_suite(windows.${name} ${KZ_WINDOWS_SITE} ${KZ_WINDOWS_TESTS_BINARY_DIR}/lit-out ${dir} windows)
    set_tests_properties(windows.${name} PROPERTIES FIXTURES_REQUIRED wine_prefix)
  endif()
endforeach()
# ... and the Linux build's suites of the programs that are the same on both
# hosts, run against the .exe programs (tests/lit/lit.cfg.py).
foreach(name ca8 ca8-stm8 cp8 cg8 co8 support)
  kz_add_lit_suite(windows.lit.${name} ${KZ_WINDOWS_SITE} ${CMAKE_BINARY_DIR}/lit-out
                   ${PROJECT_SOURCE_DIR}/tests/lit/${name} windows)
  set_tests_properties(windows.lit.${name} PROPERTIES FIXTURES_REQUIRED wine_prefix)
endforeach()
