# 64-bit ARM (see cross.cmake).
set(zyl_cross_arch arm64)
set(zyl_cross_processor aarch64)
set(zyl_cross_triplet aarch64-linux-gnu)
set(zyl_cross_qemu qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/cross.cmake)
