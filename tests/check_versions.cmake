# The two files that write the version by hand, the module definition and
# Debian's changelog, say the project's version; a tree without debian/ (the
# release's tarball) has the first alone.
# Run as: cmake -DVERSION=... -DDEF=... -DCHANGELOG=... -P check_versions.cmake
set(failures "")
file(STRINGS ${DEF} description REGEX "^DESCRIPTION")
if(NOT description MATCHES "'[^']* ${VERSION}'$")
  list(APPEND failures "the module definition's '${description}' does not end with version ${VERSION}")
endif()
set(checked "the module definition")
if(EXISTS ${CHANGELOG})
  # Debian's version is the project's (or a snapshot of it, as a package
  # built from a commit that is no release is versioned), then the
  # package's own revision.
  file(STRINGS ${CHANGELOG} top LIMIT_COUNT 1)
  string(REPLACE "." "\\." version_pattern "${VERSION}")
  if(NOT top MATCHES "^zylutil \\(${version_pattern}(\\+git[0-9]+\\.[0-9a-f]+)?-[0-9][^)]*\\) ")
    list(APPEND failures "Debian's changelog begins '${top}', not with version ${VERSION}")
  endif()
  string(APPEND checked " and Debian's changelog")
endif()
if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "versions written by hand:\n  ${text}")
endif()
message(STATUS "version ${VERSION} in ${checked}")
