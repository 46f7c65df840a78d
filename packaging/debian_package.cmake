# The Debian package users install: `cpack -G DEB` in a build tree makes
# zylutil_<version>_<arch>.deb with the module under both names in /usr/lib,
# where the loader looks with no setting, the README and the example in
# /usr/share/doc/zylutil/, and the man page zylutil(3).

# Debian keeps man pages compressed.
configure_file(${PROJECT_SOURCE_DIR}/packaging/zylutil.3.in ${ZYL_GENERATED_DIR}/zylutil.3 @ONLY)
find_program(GZIP gzip)
if(GZIP)
  set(zyl_man_page ${PROJECT_BINARY_DIR}/zylutil.3.gz)
  add_custom_command(OUTPUT ${zyl_man_page}
    COMMAND ${GZIP} -9 -n -c ${ZYL_GENERATED_DIR}/zylutil.3 > ${zyl_man_page}
    DEPENDS ${ZYL_GENERATED_DIR}/zylutil.3
    VERBATIM)
  add_custom_target(zylutil_man_page ALL DEPENDS ${zyl_man_page})
  install(FILES ${zyl_man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man3)
else()
  zyl_missing("gzip" "the man page")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zylutil)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ZYLUTIL developers")
set(CPACK_PACKAGE_CONTACT "ZYLUTIL developers <maintainers@users.noreply.c-seed-73129a3a.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "REXX functions that stamp a file's dates and times")
set(CPACK_PACKAGE_DESCRIPTION
  "ZylSetFileTimestamp stamps an existing file's last-access and last-write
date and time with one moment, for Regina and ooRexx programs; ZylLoadFuncs,
ZylDropFuncs and ZylVer manage the package.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION interpreters)
# The newest C library symbol the module takes is GLIBC_2.33 (fstat).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.33)")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "regina-rexx")
include(CPack)
