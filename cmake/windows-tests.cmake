# Included by the mingw-w64 toolchain file right after the tool chain's
# project() command. Once the top folder is complete (every program and
# library defined), it adds tests/windows: the test-only programs built for
# Windows and the tests that run them and the tool chain under wine, with the
# ctest label "windows".
option(KZ_WINDOWS_TESTS "Run the Windows programs under wine (ctest label windows)" ON)

function(kz_add_windows_tests)
  if(NOT KZ_WINE)
    message(WARNING "wine was not found: the Windows tests are left out (Debian package wine64)")
    return()
  endif()
  enable_testing()
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests/windows ${CMAKE_BINARY_DIR}/tests/windows)
endfunction()

if(KZ_WINDOWS_TESTS AND EXISTS ${CMAKE_SOURCE_DIR}/tests/windows/CMakeLists.txt)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL kz_add_windows_tests)
endif()
