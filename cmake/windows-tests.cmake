# Included by the mingw-w64 toolchain file right after the tool chain's
# project() command. Once the top folder is complete (every program and
# library defined), it takes in tests/windows/tests.cmake: the test-only
# programs built for Windows and the tests that run them and the tool chain
# under wine, with the ctest label "windows". (A deferred call may not add a
# folder, hence a file to include.)
option(KZ_WINDOWS_TESTS "Run the Windows programs under wine (ctest label windows)" ON)

function(kz_add_windows_tests)
  include(${CMAKE_SOURCE_DIR}/tests/windows/tests.cmake)
endfunction()

if(KZ_WINDOWS_TESTS AND EXISTS ${CMAKE_SOURCE_DIR}/tests/windows/tests.cmake)
  if(KZ_WINE)
    enable_testing()
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL kz_add_windows_tests)
  else()
    message(WARNING "wine was not found: the Windows tests are left out (Debian package wine64)")
  endif()
endif()
