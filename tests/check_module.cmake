# Checks the built module against its module definition and the library's
# rules: it exports exactly the definition's names and ooRexx's package entry
# RexxGetPackage, all of them code, and its
# objects hold no global constructors and no writable data.
# Run as: cmake -DMODULE=... -DDEF=... -DOBJECTS=a.o|b.o -DNM=... -DOBJDUMP=... -P check_module.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../package/module_def.cmake)
zyl_linux_exports(${DEF} wanted)
list(SORT wanted)
set(failures "")

execute_process(COMMAND ${NM} -D --defined-only ${MODULE} OUTPUT_VARIABLE nm_out
                COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" nm_lines "${nm_out}")
set(exported "")
foreach(line IN LISTS nm_lines)
  if(line MATCHES "^[0-9a-fA-F]+ (.) (.+)$")
    list(APPEND exported ${CMAKE_MATCH_2})
    if(NOT CMAKE_MATCH_1 STREQUAL "T")
      list(APPEND failures "${CMAKE_MATCH_2} is exported as '${CMAKE_MATCH_1}', not as code")
    endif()
  endif()
endforeach()
list(SORT exported)
if(NOT exported STREQUAL wanted)
  list(APPEND failures "exports are '${exported}', not the module definition's and RexxGetPackage: '${wanted}'")
endif()

string(REPLACE "|" ";" objects "${OBJECTS}")
foreach(object IN LISTS objects)
  execute_process(COMMAND ${OBJDUMP} -h ${object} OUTPUT_VARIABLE sections
                  COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" section_lines "${sections}")
  foreach(line IN LISTS section_lines)
    if(line MATCHES "^ *[0-9]+ +([^ ]+) +([0-9a-f]+) ")
      set(name ${CMAKE_MATCH_1})
      set(size ${CMAKE_MATCH_2})
      if(name MATCHES "^\\.(data|bss|tbss|tdata)(\\.|$)" AND NOT name MATCHES "^\\.data\\.rel\\.ro"
         AND NOT size MATCHES "^0+$")
        list(APPEND failures "${object} has writable data (${name}, 0x${size} bytes)")
      endif()
      if(name MATCHES "^\\.(init_array|ctors|fini_array|dtors)")
        list(APPEND failures "${object} has global constructors or destructors (${name})")
      endif()
    endif()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "module check failed:\n  ${text}")
endif()
list(LENGTH objects object_count)
message(STATUS "exports ${exported}; ${object_count} objects without constructors "
               "or writable data")
