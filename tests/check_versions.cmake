# The files that write the version by hand, the module definition, Debian's
# changelog and the project's, say the project's version (the last, or that
# nothing is released yet); a tree without debian/ (the release's tarball)
# has no Debian changelog.
# Run as: cmake -DVERSION=... -DDEF=... -DCHANGELOG=... -DPROJECT_CHANGELOG=... -P check_versions.cmake
set(failures "")
string(REPLACE "." "\\." version_pattern "${VERSION}")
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
  if(NOT top MATCHES "^zylutil \\(${version_pattern}(\\+git[0-9]+\\.[0-9a-f]+)?-[0-9][^)]*\\) ")
    list(APPEND failures "Debian's changelog begins '${top}', not with version ${VERSION}")
  endif()
  string(APPEND checked " and Debian's changelog")
endif()
# The project's changelog: what is not released yet on top, or the version.
if(PROJECT_CHANGELOG AND EXISTS ${PROJECT_CHANGELOG})
  file(STRINGS ${PROJECT_CHANGELOG} sections REGEX "^## ")
  list(GET sections 0 top)
  if(NOT top STREQUAL "## Unreleased" AND NOT top MATCHES "^## ${version_pattern} \\([0-9-]+\\)$")
    list(APPEND failures "CHANGELOG.md's top section is '${top}', neither '## Unreleased' nor version ${VERSION}")
  endif()
  string(APPEND checked " and CHANGELOG.md")
endif()
if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "versions written by hand:\n  ${text}")
endif()
message(STATUS "version ${VERSION} in ${checked}")
