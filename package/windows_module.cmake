# The Windows DLL, ZYLUTIL.DLL, from the same layers as the Linux module,
# with the Windows file layer and zone below them.  Included by
# CMakeLists.txt on a Windows build, once the objects are defined.

# The export table: the module definition's entries by name and OS/2
# ordinal, and ooRexx's package entry.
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
  include(tests/scratch_root.cmake)
  include(tests/windows_tests.cmake)
  zyl_scratch_root_for_tests()
endif()
