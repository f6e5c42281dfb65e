# Tests of the Windows build, run under wine with the ctest label "windows".
# Included at the end of the top folder by cmake/windows-tests.cmake in the
# mingw-w64 cross build; lit and FileCheck come from the host.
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

find_program(KZ_FILECHECK NAMES FileCheck FileCheck-14 PATHS /usr/lib/llvm-14/bin /usr/bin)
find_file(KZ_LIT_PY lit.py PATHS /usr/lib/llvm-14/build/utils/lit NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_program(KZ_OBJDUMP NAMES ${CMAKE_OBJDUMP} x86_64-w64-mingw32-objdump)
if(NOT KZ_FILECHECK OR NOT KZ_LIT_PY)
  message(FATAL_ERROR "lit and FileCheck are needed for the Windows tests (Debian package llvm-14-tools)")
endif()
get_filename_component(KZ_LLVM_TOOLS_DIR ${KZ_FILECHECK} DIRECTORY)
# One wine prefix for every test, made once before them.
set(KZ_WINE_PREFIX ${KZ_WINDOWS_TESTS_BINARY_DIR}/wine-prefix)
configure_file(${KZ_WINDOWS_TESTS_DIR}/lit.site.cfg.py.in ${KZ_WINDOWS_TESTS_BINARY_DIR}/lit.site.cfg.py @ONLY)

add_test(NAME windows.prefix
  COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${KZ_WINE_PREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
          ${KZ_WINE} cmd.exe /c exit)
set_tests_properties(windows.prefix PROPERTIES FIXTURES_SETUP wine_prefix LABELS windows)

file(GLOB lit_dirs LIST_DIRECTORIES true ${KZ_WINDOWS_TESTS_DIR}/*)
foreach(dir ${lit_dirs})
  if(IS_DIRECTORY ${dir})
    get_filename_component(name ${dir} NAME)
    add_test(NAME windows.${name}
      COMMAND python3 ${KZ_LIT_PY} -sv --param kz_site=${KZ_WINDOWS_TESTS_BINARY_DIR}/lit.site.cfg.py ${dir})
    set_tests_properties(windows.${name} PROPERTIES FIXTURES_REQUIRED wine_prefix LABELS windows)
  endif()
endforeach()
