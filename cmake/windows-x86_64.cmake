# 64-bit Windows, built by Debian's mingw-w64 (see windows.cmake).
set(zyl_windows_processor x86_64)
set(zyl_windows_triplet x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/windows.cmake)
