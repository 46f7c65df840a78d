# The tests of a Windows build: the unit tests of the layers that are the
# same on every platform and of the Windows file layer, run under wine64
# (the 64-bit build), and the DLL's export table and calling convention,
# read from the DLL itself.  Included by package/windows_module.cmake.
set(zyl_tests ${PROJECT_SOURCE_DIR}/tests)

# GoogleTest from Debian's sources, built for Windows.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
target_compile_options(gtest PRIVATE -w)
target_compile_options(gtest_main PRIVATE -w)

# Wine keeps its Windows in a prefix directory: the one the environment
# names (the test command gives each run its own), else one in the build tree,
# never the user's ~/.wine.
if(DEFINED ENV{WINEPREFIX} AND NOT "$ENV{WINEPREFIX}" STREQUAL "")
  set(zyl_wine_prefix $ENV{WINEPREFIX})
else()
  set(zyl_wine_prefix ${PROJECT_BINARY_DIR}/wineprefix)
endif()
# Wine takes Windows's ANSI code page from the Unix locale: with none set (a
# login shell's, seen) it is one without é, and no program, the host's own
# file functions included, can name the file that the code-page test makes;
# under a UTF-8 locale it is 1252, as the tests take it.
set(zyl_wine_env WINEPREFIX=${zyl_wine_prefix} WINEDEBUG=-all ZYL_WINE=${ZYL_WINE}
                 LC_ALL=C.UTF-8)

if(NOT CMAKE_CROSSCOMPILING_EMULATOR AND CMAKE_SYSTEM_PROCESSOR STREQUAL x86_64)
  zyl_missing("wine64" "the tests under Wine")
endif()

include(GoogleTest)
function(zyl_windows_unit_test name)
  add_executable(${name} ${ARGN})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${ZYL_GENERATED_DIR})
  target_link_libraries(${name} PRIVATE gtest_main)
  target_link_options(${name} PRIVATE -static)
  target_link_libraries(${name} PRIVATE $<$<NOT:$<CONFIG:Debug>>:ssp>)
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    # Under Wine a program takes a second or more to start: each program is
    # one test, its cases listed by GoogleTest in its output.
    add_test(NAME ${name} COMMAND ${name} ${${name}_arguments})
    set_tests_properties(${name} PROPERTIES TIMEOUT 300 ENVIRONMENT "${zyl_wine_env};TZ=UTC0")
  endif()
endfunction()

zyl_windows_unit_test(test_timestamp_args ${zyl_tests}/test_timestamp_args.cpp)
target_link_libraries(test_timestamp_args PRIVATE zyl_core)
zyl_windows_unit_test(test_set_file_timestamp ${zyl_tests}/test_set_file_timestamp.cpp
                      ${zyl_tests}/recording_os2_file.cpp)
target_link_libraries(test_set_file_timestamp PRIVATE zyl_core)
# The recording host is found as a host's is, among the process's modules:
# the test program exports it.
zyl_windows_unit_test(test_package ${zyl_tests}/test_package.cpp ${zyl_tests}/recording_host.cpp
                      ${zyl_tests}/recording_os2_file.cpp)
target_link_libraries(test_package PRIVATE zyl_core)
# The Windows file layer on real files, and over Win32 calls that a
# stand-in records or refuses.
set(test_os2_file_win32_arguments --gtest_filter=-Win32Files.InCodePage932*)
zyl_windows_unit_test(test_os2_file_win32 ${zyl_tests}/test_os2_file_win32.cpp
                      ${zyl_tests}/win32_files.cpp)
target_link_libraries(test_os2_file_win32 PRIVATE zyl_core ${ZYL_FILE_LAYER})
if(CMAKE_CROSSCOMPILING_EMULATOR)
  set_tests_properties(test_os2_file_win32 PROPERTIES ENVIRONMENT "${zyl_wine_env};TZ=Europe/Berlin")
  # The one case of a code page of two-byte characters, under a Japanese
  # locale, which Wine takes for code page 932; the others (left out of the
  # first run by its arguments) are 1252's.
  add_test(NAME test_os2_file_win32_in_code_page_932
    COMMAND ${zyl_tests}/with_locale.sh ja_JP.UTF-8 ${CMAKE_CROSSCOMPILING_EMULATOR}
            $<TARGET_FILE:test_os2_file_win32> --gtest_filter=Win32Files.InCodePage932*)
  set_tests_properties(test_os2_file_win32_in_code_page_932 PROPERTIES TIMEOUT 300
    ENVIRONMENT "${zyl_wine_env};TZ=Europe/Berlin" SKIP_RETURN_CODE 77)
endif()
zyl_windows_unit_test(test_os2_file_win32_calls ${zyl_tests}/test_os2_file_win32_calls.cpp
                      ${zyl_tests}/recording_win32_calls.cpp)
target_link_libraries(test_os2_file_win32_calls PRIVATE zyl_os2_file_objects zyl_civil_time_objects)

# The DLL's exports (by name and OS/2 ordinal, nothing else), what it imports
# (Windows's own DLLs only), and on 32-bit Windows the __stdcall return of
# each entry point, which pops its five arguments.
add_test(NAME windows_dll_exports_imports_and_convention
  COMMAND ${CMAKE_COMMAND} -DDLL=$<TARGET_FILE:zylutil> -DDEF=${ZYL_MODULE_DEF}
          -DOBJDUMP=${CMAKE_OBJDUMP} -DPROCESSOR=${CMAKE_SYSTEM_PROCESSOR}
          -P ${zyl_tests}/check_windows_dll.cmake)

# The DLL under Regina for Windows (scripts/build-regina-windows.sh), in
# Wine: the REXX suite, and stamps read back from Linux in zones and under
# TZ.  The suite's check of a TZ removed (test_zone_removed.rexx) needs
# ooRexx, which removes it, and ooRexx for Windows, whose clock is the
# system's, stamps in Windows's zone whatever TZ says.
set(ZYL_REGINA_WINDOWS "" CACHE PATH "The directory of a regina.exe for Windows to test the DLL under")
if(ZYL_REGINA_WINDOWS AND CMAKE_CROSSCOMPILING_EMULATOR)
  add_test(NAME rexx_scripts_under_regina_for_windows
    COMMAND ${zyl_tests}/rexx/run_rexx_tests.sh windows=${ZYL_REGINA_WINDOWS} $<TARGET_FILE_DIR:zylutil>
            ${zyl_tests}/rexx/test_stamp_files.rexx ${zyl_tests}/rexx/test_load_and_drop.rexx)
  # A stand-in of ooRexx's rexxapi.dll, which the stamp check loads into
  # Regina, in a directory of its own.
  add_library(fake_rexxapi SHARED ${zyl_tests}/fake_rexxapi.cpp)
  target_include_directories(fake_rexxapi PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_options(fake_rexxapi PRIVATE -static -Wl,--kill-at)
  set_target_properties(fake_rexxapi PROPERTIES OUTPUT_NAME rexxapi PREFIX "" SUFFIX .dll
    RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fake-rexxapi)
  add_test(NAME windows_stamp_read_back_from_linux
    COMMAND ${zyl_tests}/check_windows_stamp.sh ${ZYL_REGINA_WINDOWS} $<TARGET_FILE_DIR:zylutil>
            $<TARGET_FILE_DIR:fake_rexxapi>)
  set_tests_properties(rexx_scripts_under_regina_for_windows windows_stamp_read_back_from_linux
    PROPERTIES ENVIRONMENT "${zyl_wine_env}" TIMEOUT 300)
  # The round trip in every zone Wine has, and under TZ as the C runtime
  # reads it.  Its cases run side by side, as many as CTest may run tests:
  # it takes every slot, so that it runs alone.
  add_executable(zone_key ${zyl_tests}/zone_key.cpp)
  target_link_options(zone_key PRIVATE -static)
  add_test(NAME windows_zones_read_back_by_the_hosts_clock
    COMMAND ${zyl_tests}/check_windows_zones.sh ${ZYL_REGINA_WINDOWS} $<TARGET_FILE_DIR:zylutil>
            $<TARGET_FILE:zone_key>)
  cmake_host_system_information(RESULT zyl_cores QUERY NUMBER_OF_LOGICAL_CORES)
  set_tests_properties(windows_zones_read_back_by_the_hosts_clock PROPERTIES
    ENVIRONMENT "${zyl_wine_env}" TIMEOUT 900 PROCESSORS ${zyl_cores})
elseif(CMAKE_CROSSCOMPILING_EMULATOR)
  zyl_missing("Regina for Windows (ZYL_REGINA_WINDOWS)" "the REXX tests under Wine")
endif()
