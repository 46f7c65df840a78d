# The Windows DLL as a host's loader sees it: it exports the module
# definition's entry points, each by name and its OS/2 ordinal, and ooRexx's
# package entry, nothing else; it imports from Windows's own DLLs alone (no
# C++ or GCC runtime DLL to ship beside it); and on 32-bit Windows each entry
# point returns with `ret $0x14`, popping its five arguments as __stdcall
# callers expect.
# Run as: cmake -DDLL=... -DDEF=... -DOBJDUMP=... -DPROCESSOR=... -P check_windows_dll.cmake
cmake_policy(SET CMP0057 NEW)
set(failures "")
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE headers RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${DLL} failed")
endif()

# The module definition's entries and their ordinals.
include(${CMAKE_CURRENT_LIST_DIR}/../package/module_def.cmake)
zyl_read_module_def_entries(${DEF} wanted)

# The exports: "[Ordinal/Name Pointer] Table" lists "[index] NAME" (binutils
# 2.40, Debian 12) or "[index] +base[ordinal] hint NAME" (2.44, Debian 13),
# the ordinal being the index plus the ordinal base either way.
string(REGEX MATCH "Ordinal Base[ \t]+([0-9]+)" _ "${headers}")
set(base ${CMAKE_MATCH_1})
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table[^\n]*\n([^\n]+\n)+" table "${headers}")
set(entry_form "\\[ *([0-9]+)\\]( \\+base\\[ *[0-9]+\\] +[0-9a-fA-F]+)? ([A-Za-z_][A-Za-z0-9_@]*)")
string(REGEX MATCHALL "${entry_form}" entries "${table}")
set(exported "")
set(names "")
foreach(entry IN LISTS entries)
  string(REGEX MATCH "${entry_form}" _ "${entry}")
  math(EXPR ordinal "${CMAKE_MATCH_1} + ${base}")
  list(APPEND exported "${CMAKE_MATCH_3}@${ordinal}")
  list(APPEND names "${CMAKE_MATCH_3}")
endforeach()
foreach(entry IN LISTS wanted)
  if(NOT entry IN_LIST exported)
    list(APPEND failures "not exported by name and ordinal: ${entry}")
  endif()
endforeach()
list(LENGTH wanted wanted_count)
math(EXPR all "${wanted_count} + 1")
list(LENGTH names exported_count)
if(NOT "RexxGetPackage" IN_LIST names OR NOT exported_count EQUAL all)
  list(APPEND failures "exports are '${exported}', not the module definition's and RexxGetPackage")
endif()

# The imports.
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
foreach(import IN LISTS imports)
  string(REPLACE "DLL Name: " "" import "${import}")
  string(TOLOWER "${import}" import)
  if(NOT import MATCHES "^(kernel32|msvcrt|advapi32)\\.dll$")
    list(APPEND failures "imports ${import}, which Windows does not have")
  endif()
endforeach()

# The calling convention of 32-bit Windows.
if(PROCESSOR STREQUAL i686)
  execute_process(COMMAND ${OBJDUMP} -d ${DLL} OUTPUT_VARIABLE code)
  foreach(entry IN LISTS wanted)
    string(REGEX REPLACE "@.*" "" name "${entry}")
    string(REGEX MATCH "<_${name}>:\n([^\n]+\n)+" body "${code}")
    if(NOT body)
      list(APPEND failures "no code for _${name}")
    elseif(NOT body MATCHES "ret +\\$0x14" OR body MATCHES "ret +\n")
      list(APPEND failures "_${name} does not return with ret $0x14")
    endif()
  endforeach()
endif()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "${DLL}:\n  ${text}")
endif()
message(STATUS "${DLL}: exports ${exported}; imports ${imports}")
