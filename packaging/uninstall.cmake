# The uninstall target: takes away what `cmake --install` from this build
# tree put in place, as install_record.cmake noted it, and the directories
# that install made once they are empty, then refreshes the system loader's
# cache so that no host finds a module that is gone.  Whatever it could not
# remove (a user undoing root's install, say) it names, and fails, keeping
# the note, so that the undo can be made again by one who may.
# Run as: cmake -DRECORD=... -P uninstall.cmake
cmake_minimum_required(VERSION 3.20)
if(NOT EXISTS ${RECORD})
  message(FATAL_ERROR "nothing to undo: no install from this build tree is noted in ${RECORD}")
endif()
file(STRINGS ${RECORD} lines)
if(incomplete IN_LIST lines)
  message(FATAL_ERROR "the install from this build tree was cut short, so what it put in place is "
                      "not all noted: run cmake --install to its end again, then this")
endif()
set(directories "")
set(not_removed "")
foreach(line IN LISTS lines)
  if(line MATCHES "^file (/.+)$")
    set(path ${CMAKE_MATCH_1})
    if(EXISTS ${path} OR IS_SYMLINK ${path})
      message(STATUS "Removing: ${path}")
      # file(REMOVE) says nothing of a file it could not remove.
      file(REMOVE ${path})
      if(EXISTS ${path} OR IS_SYMLINK ${path})
        list(APPEND not_removed ${path})
      endif()
    endif()
  elseif(line MATCHES "^directory (/.+)$")
    list(APPEND directories ${CMAKE_MATCH_1})
  endif()
endforeach()
# Deepest first, so that a directory is empty once those under it are gone.
list(SORT directories ORDER DESCENDING)
foreach(dir IN LISTS directories)
  if(IS_DIRECTORY ${dir})
    file(GLOB left LIST_DIRECTORIES true ${dir}/* ${dir}/.*)
    if(left)
      message(STATUS "Kept, not empty: ${dir}")
    else()
      message(STATUS "Removing: ${dir}")
      # rmdir, which removes nothing that appeared since the look.
      execute_process(COMMAND rmdir ${dir} RESULT_VARIABLE rmdir_result)
      if(IS_DIRECTORY ${dir})
        list(APPEND not_removed ${dir})
      endif()
    endif()
  endif()
endforeach()
execute_process(COMMAND ldconfig RESULT_VARIABLE ldconfig_result ERROR_QUIET)
if(not_removed)
  list(JOIN not_removed "\n  " names)
  message(FATAL_ERROR "could not remove:\n  ${names}\n"
                      "${RECORD} is kept: run the undo again as a user who may remove them "
                      "(the one who installed them, or root)")
endif()
file(REMOVE ${RECORD})
