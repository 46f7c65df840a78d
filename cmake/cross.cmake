# A build for another Debian architecture, included by that architecture's
# toolchain file once it has set zyl_cross_arch (Debian's name), and
# zyl_cross_triplet and zyl_cross_qemu.  The compiler is Debian's cross
# compiler: CMAKE_CXX_COMPILER where given (scripts/foreign-host.sh
# --compiler ARCH unpacks one), else TRIPLET-g++ on PATH (the package
# g++-TRIPLET installed).  CMake finds the binutils beside it by its prefix.
# The programs built run under qemu-user, with the C library that came with
# the compiler.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${zyl_cross_processor})
if(NOT CMAKE_CXX_COMPILER)
  set(CMAKE_CXX_COMPILER ${zyl_cross_triplet}-g++)
endif()
set(ZYL_DEBIAN_ARCH ${zyl_cross_arch} CACHE STRING "The Debian architecture this build is for")

# The compiler's C library: beside an unpacked compiler, else where Debian's
# cross packages put it.
find_program(ZYL_CROSS_COMPILER_PATH ${CMAKE_CXX_COMPILER})
if(ZYL_CROSS_COMPILER_PATH)
  get_filename_component(zyl_cross_bin ${ZYL_CROSS_COMPILER_PATH} DIRECTORY)
  foreach(candidate ${zyl_cross_bin}/../usr/${zyl_cross_triplet} ${zyl_cross_bin}/../${zyl_cross_triplet})
    if(NOT zyl_cross_libc AND EXISTS ${candidate}/lib)
      get_filename_component(zyl_cross_libc ${candidate} ABSOLUTE)
    endif()
  endforeach()
endif()
if(NOT zyl_cross_libc)
  set(zyl_cross_libc /usr/${zyl_cross_triplet})
endif()
find_program(ZYL_QEMU ${zyl_cross_qemu})
if(ZYL_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZYL_QEMU} -L ${zyl_cross_libc})
endif()

set(CMAKE_FIND_ROOT_PATH ${zyl_cross_libc})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
