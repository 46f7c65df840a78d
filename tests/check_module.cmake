# Checks the built module against its module definition and the library's
# rules: it exports exactly the definition's names, all of them code, and its
# objects hold no writable data and no global constructors.
# Run as: cmake -DMODULE=... -DDEF=... -DOBJECTS=a.o|b.o -DNM=... -DOBJDUMP=... -P check_module.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../package/module_def.cmake)
zyl_read_module_def_exports(${DEF} wanted)
list(SORT wanted)

execute_process(COMMAND ${NM} -D --defined-only ${MODULE} OUTPUT_VARIABLE nm_out
                COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" nm_lines "${nm_out}")
set(exported "")
set(failures "")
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
  list(APPEND failures "exports are '${exported}', the module definition lists '${wanted}'")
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
        list(APPEND failures "${object} has writable data in ${name}")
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
message(STATUS "exports ${exported}; ${object_count} objects without writable data or constructors")
