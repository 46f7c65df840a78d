# 32-bit Windows, built by Debian's mingw-w64 (see windows.cmake).
set(zyl_windows_processor i686)
set(zyl_windows_triplet i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/windows.cmake)
# mingw-w64's time_t is 32 bits on 32-bit Windows unless asked for the 64 bits
# that Microsoft's C runtime has had since 2005: a stamp reaches 2107.
string(APPEND CMAKE_CXX_FLAGS_INIT " -D__MINGW_USE_VC2005_COMPAT")
# The DLL tells the host that called it by walking the calling thread's
# stack (civil_time/win32_zone_calls.cpp), which on 32-bit Windows follows
# the chain of frame pointers: every frame of the library's keeps one.
string(APPEND CMAKE_CXX_FLAGS_INIT " -fno-omit-frame-pointer")
