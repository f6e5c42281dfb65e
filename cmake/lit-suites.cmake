# lit suites as ctest tests, for the Linux build (tests/CMakeLists.txt) and
# for the Windows build (tests/windows/tests.cmake). lit and FileCheck come
# from the host (Debian package llvm-14-tools).
find_program(KZ_FILECHECK NAMES FileCheck FileCheck-14 PATHS /usr/lib/llvm-14/bin /usr/bin)
find_file(KZ_LIT_PY lit.py PATHS /usr/lib/llvm-14/build/utils/lit NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT KZ_FILECHECK OR NOT KZ_LIT_PY)
  message(FATAL_ERROR "lit and FileCheck are needed for the tests (Debian package llvm-14-tools)")
endif()
get_filename_component(KZ_LLVM_TOOLS_DIR ${KZ_FILECHECK} DIRECTORY)

# kz_lit_command(<var> <site file> <execution base> <suite folder>): the
# command that runs one suite; each run of it gets an execution folder of
# its own under the base (tests/lit/run_suite.py).
function(kz_lit_command var site exec_base dir)
  set(${var} python3 ${PROJECT_SOURCE_DIR}/tests/lit/run_suite.py ${KZ_LIT_PY} ${site} ${exec_base} ${dir} PARENT_SCOPE)
endfunction()

# kz_add_lit_suite(<test name> <site file> <execution base> <suite folder> <labels>)
function(kz_add_lit_suite name site exec_base dir labels)
  kz_lit_command(command ${site} ${exec_base} ${dir})
  add_test(NAME ${name} COMMAND ${command})
  set_tests_properties(${name} PROPERTIES LABELS "${labels}")
endfunction()
