# Linux on IBM Z, big-endian (see cross.cmake).
set(zyl_cross_arch s390x)
set(zyl_cross_processor s390x)
set(zyl_cross_triplet s390x-linux-gnu)
set(zyl_cross_qemu qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
