# The Windows DLL, ZYLUTIL.DLL, from the same layers as the Linux module,
# with the Windows file layer and zone below them.  Included by
# CMakeLists.txt on a Windows build, after the core objects.

add_library(zyl_civil_time_objects OBJECT civil_time/local_time.cpp civil_time/local_time_win32.cpp)
add_library(zyl_os2_file_objects OBJECT os2_file/os2_file_win32.cpp)
# The Win32 calls under the file layer: tests that record or refuse them
# link a stand-in instead.
add_library(zyl_win32_calls_objects OBJECT os2_file/win32_calls.cpp)
# The host's registration interface, looked for at run time.
target_sources(zyl_core_objects PRIVATE rexx_boundary/rexx_host_win32.cpp)
foreach(objects zyl_core_objects zyl_civil_time_objects zyl_os2_file_objects zyl_win32_calls_objects)
  zyl_library_target(${objects})
endforeach()
set(ZYL_FILE_LAYER zyl_os2_file_objects zyl_civil_time_objects zyl_win32_calls_objects)
set(ZYL_MODULE_OBJECTS zyl_core_objects ${ZYL_FILE_LAYER})

add_library(zyl_core STATIC $<TARGET_OBJECTS:zyl_core_objects>)
target_include_directories(zyl_core PUBLIC ${PROJECT_SOURCE_DIR} ${ZYL_GENERATED_DIR})

# The export table: the module definition's entries by name and OS/2
# ordinal, and ooRexx's package entry.
set(ZYL_MODULE_DEF ${PROJECT_SOURCE_DIR}/package/zylutil.def)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZYL_MODULE_DEF})
include(package/module_def.cmake)
set(ZYL_PE_MODULE_DEF ${PROJECT_BINARY_DIR}/ZYLUTIL.def)
zyl_write_pe_module_def(${ZYL_MODULE_DEF} ${ZYL_PE_MODULE_DEF})

# Windows finds a DLL by its name whatever its case: one spelling serves
# every host.  The C++ and GCC runtimes are linked in, so the DLL needs
# nothing but what Windows itself has (KERNEL32.dll, msvcrt.dll).
add_library(zylutil SHARED ${ZYL_PE_MODULE_DEF})
foreach(objects IN LISTS ZYL_MODULE_OBJECTS)
  target_sources(zylutil PRIVATE $<TARGET_OBJECTS:${objects}>)
endforeach()
target_link_options(zylutil PRIVATE -static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp)
# The checked string and memory calls of _FORTIFY_SOURCE live in GCC's libssp
# on Windows.
target_link_libraries(zylutil PRIVATE $<$<NOT:$<CONFIG:Debug>>:ssp>)
set_target_properties(zylutil PROPERTIES OUTPUT_NAME ZYLUTIL PREFIX "" SUFFIX .DLL
                                         LINK_DEPENDS ${ZYL_PE_MODULE_DEF})

if(ZYL_BUILD_TESTS)
  enable_testing()
  include(tests/windows_tests.cmake)
endif()
