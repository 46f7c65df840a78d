# Included by `cmake --install`: notes what an install into the live system
# puts in place, so that the uninstall target can take exactly that away.
# A package build stages its files under DESTDIR (dh_auto_install), and
# CMake writes their paths into install_manifest.txt; nothing staged is
# noted, so an undo never removes a file that dpkg owns.  The note is a file
# of lines "file PATH" and "directory PATH" (a directory the install made:
# one that was there before is never removed).

# Before anything is installed: the destinations, and each directory between
# the prefix and them, that do not exist yet, written down at once with the
# word "incomplete", which stays until the install has ended.  An install cut
# short thus leaves a note that says so, and keeps the directories it made
# for the next install from this tree, which finds them there already.
function(zyl_note_new_directories record)
  if(NOT "$ENV{DESTDIR}" STREQUAL "")
    return()
  endif()
  set(lines "")
  if(EXISTS ${record})
    file(STRINGS ${record} lines)
  endif()
  foreach(destination IN LISTS ARGN)
    set(dir ${CMAKE_INSTALL_PREFIX})
    string(REPLACE "/" ";" steps "${destination}")
    foreach(step IN LISTS steps)
      set(dir ${dir}/${step})
      if(NOT IS_DIRECTORY ${dir})
        list(APPEND lines "directory ${dir}")
      endif()
    endforeach()
  endforeach()
  list(APPEND lines incomplete)
  zyl_write_lines(${record} "${lines}")
endfunction()

# After everything is installed: the files, beside what this and earlier
# installs from this build tree noted, which the undo then removes as well.
function(zyl_write_install_record record)
  if(NOT "$ENV{DESTDIR}" STREQUAL "")
    return()
  endif()
  file(STRINGS ${record} lines)
  list(REMOVE_ITEM lines incomplete)
  foreach(installed IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    list(APPEND lines "file ${installed}")
  endforeach()
  zyl_write_lines(${record} "${lines}")
endfunction()

function(zyl_write_lines record lines)
  list(REMOVE_DUPLICATES lines)
  list(JOIN lines "\n" text)
  file(WRITE ${record} "${text}\n")
endfunction()
