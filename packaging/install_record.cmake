# Included by `cmake --install`: notes what an install into the live system
# puts in place, so that the uninstall target can take exactly that away.
# CPack stages the package under DESTDIR, and writes its own paths into
# install_manifest.txt; nothing staged is noted, so an undo never removes a
# file that dpkg owns.  The note is a file of lines "file PATH" and
# "directory PATH" (a directory the install made: one that was there
# before is never removed).

# Before anything is installed: the destinations, and each directory between
# the prefix and them, that do not exist yet.
function(zyl_note_new_directories)
  if(NOT "$ENV{DESTDIR}" STREQUAL "")
    return()
  endif()
  set(new "")
  foreach(destination IN LISTS ARGN)
    set(dir ${CMAKE_INSTALL_PREFIX})
    string(REPLACE "/" ";" steps "${destination}")
    foreach(step IN LISTS steps)
      set(dir ${dir}/${step})
      if(NOT IS_DIRECTORY ${dir})
        list(APPEND new "directory ${dir}")
      endif()
    endforeach()
  endforeach()
  set(ZYL_NEW_DIRECTORIES "${new}" PARENT_SCOPE)
endfunction()

# After everything is installed: the files, added to what an earlier install
# from this build tree noted, which the undo then removes as well.
function(zyl_write_install_record record)
  if(NOT "$ENV{DESTDIR}" STREQUAL "")
    return()
  endif()
  set(lines "")
  if(EXISTS ${record})
    file(STRINGS ${record} lines)
  endif()
  foreach(installed IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    list(APPEND lines "file ${installed}")
  endforeach()
  list(APPEND lines ${ZYL_NEW_DIRECTORIES})
  list(REMOVE_DUPLICATES lines)
  list(JOIN lines "\n" text)
  file(WRITE ${record} "${text}\n")
endfunction()
