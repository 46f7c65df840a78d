# The Debian package users install: `cpack -G DEB` in a build tree makes
# zylutil_<version>_<arch>.deb with the module under both names in /usr/lib,
# where the loader looks with no setting, the README, the examples, the
# changelog and the copyright in /usr/share/doc/zylutil/, and the man page
# zylutil(3).  lintian passes it, with the overrides in lintian-overrides.

# The man page names the directories it is installed beside, so it is made
# when installing, under the prefix of that install (/usr for the package,
# /usr/local or --prefix for cmake --install); Debian keeps it compressed.
find_program(GZIP gzip)
if(GZIP)
  install(CODE "
    set(PROJECT_VERSION ${PROJECT_VERSION})
    set(ZYL_INSTALLED_LIBDIR \${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR})
    set(ZYL_INSTALLED_DOCDIR \${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DOCDIR})
    configure_file(${PROJECT_SOURCE_DIR}/packaging/zylutil.3.in
                   ${PROJECT_BINARY_DIR}/installed-man/zylutil.3 @ONLY)
    execute_process(COMMAND ${GZIP} -9 -n -f ${PROJECT_BINARY_DIR}/installed-man/zylutil.3
                    COMMAND_ERROR_IS_FATAL ANY)
    file(INSTALL ${PROJECT_BINARY_DIR}/installed-man/zylutil.3.gz
         DESTINATION \${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man3)
  ")
else()
  zyl_missing("gzip" "the man page")
endif()

# Debian's changelog and copyright, beside the README.  The changelog's newest
# entry is this version.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog zyl_changelog_top LIMIT_COUNT 1)
if(NOT zyl_changelog_top MATCHES "^zylutil \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog begins '${zyl_changelog_top}', not version ${PROJECT_VERSION}")
endif()
if(GZIP)
  set(zyl_changelog ${PROJECT_BINARY_DIR}/changelog.gz)
  add_custom_command(OUTPUT ${zyl_changelog}
    COMMAND ${GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${zyl_changelog}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
    VERBATIM)
  add_custom_target(zylutil_changelog ALL DEPENDS ${zyl_changelog})
  install(FILES ${zyl_changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The overrides name the module where this build installs it.
configure_file(${PROJECT_SOURCE_DIR}/packaging/lintian-overrides.in
               ${PROJECT_BINARY_DIR}/lintian-overrides @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME zylutil)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zylutil)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ZYLUTIL developers")
set(CPACK_PACKAGE_CONTACT "ZYLUTIL developers <maintainers@users.noreply.c-seed-73129a3a.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "REXX functions that stamp a file's dates and times")
set(CPACK_PACKAGE_DESCRIPTION
  "ZylSetFileTimestamp stamps an existing file's creation (where the file
system lets it be set), last-access and last-write date and time with one
moment, for Regina and ooRexx programs; ZylLoadFuncs, ZylDropFuncs and
ZylVer manage the package.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A cross build's package is for the architecture it was built for; any
# other build's is dpkg's own.
if(ZYL_DEBIAN_ARCH)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${ZYL_DEBIAN_ARCH})
endif()
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION interpreters)
# The newest C library symbol the module takes is GLIBC_2.33 (fstat, stat).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.33)")
# Without a host the package does nothing.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "regina-rexx")
# The module has a SONAME, so the loader's cache is refreshed when it comes
# and goes.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/triggers)
include(CPack)
