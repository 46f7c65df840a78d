# What an install puts beside the module: the man page zylutil(3), and the
# licence and the changelog unless a distribution's package places its own
# (ZYL_INSTALL_NOTICES).

# The man page names the directories it is installed beside, so it is made
# when installing, under the prefix of that install (/usr for the package,
# /usr/local or --prefix for cmake --install); it is kept compressed, as man
# reads it and Debian asks.
find_program(GZIP gzip)
if(GZIP)
  install(CODE "
    set(PROJECT_VERSION ${PROJECT_VERSION})
    set(ZYL_INSTALLED_LIBDIR \${CMAKE_INSTALL_PREFIX}/${ZYL_MODULE_DIR})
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

if(ZYL_INSTALL_NOTICES)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
