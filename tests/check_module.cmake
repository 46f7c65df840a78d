# Checks the built module against its module definition and the library's
# rules: it exports exactly the definition's names and ooRexx's package entry
# RexxGetPackage, all of them code, and its
# objects hold no global constructors and no writable data but the one
# process-wide flag of which zone the conversions follow (local_time.cpp).
# Run as: cmake -DMODULE=... -DDEF=... -DVERSION=... -DOBJECTS=a.o|b.o -DNM=... -DOBJDUMP=... -P check_module.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../package/module_def.cmake)
zyl_linux_exports(${DEF} wanted)
list(SORT wanted)
set(failures "")

# The module definition's description carries the project's version.
file(STRINGS ${DEF} description REGEX "^DESCRIPTION")
if(NOT description MATCHES "'[^']* ${VERSION}'$")
  list(APPEND failures "the module definition's '${description}' does not end with version ${VERSION}")
endif()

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

set(allowed_writable "zone_followed")
string(REPLACE "|" ";" objects "${OBJECTS}")
foreach(object IN LISTS objects)
  execute_process(COMMAND ${OBJDUMP} -h ${object} OUTPUT_VARIABLE sections
                  COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" section_lines "${sections}")
  set(writable_bytes 0)
  foreach(line IN LISTS section_lines)
    if(line MATCHES "^ *[0-9]+ +([^ ]+) +([0-9a-f]+) ")
      set(name ${CMAKE_MATCH_1})
      set(size ${CMAKE_MATCH_2})
      if(name MATCHES "^\\.(data|bss|tbss|tdata)(\\.|$)" AND NOT name MATCHES "^\\.data\\.rel\\.ro")
        math(EXPR writable_bytes "${writable_bytes} + 0x${size}")
      endif()
      if(name MATCHES "^\\.(init_array|ctors|fini_array|dtors)")
        list(APPEND failures "${object} has global constructors or destructors (${name})")
      endif()
    endif()
  endforeach()
  if(writable_bytes GREATER 0)
    # Every writable byte must belong to the allowed flag.
    execute_process(COMMAND ${NM} -S -C --defined-only ${object} OUTPUT_VARIABLE symbols
                    COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\n" ";" symbol_lines "${symbols}")
    set(allowed_bytes 0)
    foreach(line IN LISTS symbol_lines)
      if(line MATCHES "^[0-9a-f]+ ([0-9a-f]+) [bBdD] (.+)$")
        set(symbol_size ${CMAKE_MATCH_1})
        set(symbol ${CMAKE_MATCH_2})
        if(symbol MATCHES "(^|::)${allowed_writable}$")
          math(EXPR allowed_bytes "${allowed_bytes} + 0x${symbol_size}")
        else()
          list(APPEND failures "${object} has writable data: ${symbol}")
        endif()
      endif()
    endforeach()
    if(NOT writable_bytes EQUAL allowed_bytes)
      list(APPEND failures "${object} has ${writable_bytes} writable bytes, ${allowed_bytes} of them the allowed flag")
    endif()
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "module check failed:\n  ${text}")
endif()
list(LENGTH objects object_count)
message(STATUS "exports ${exported}; ${object_count} objects without constructors, "
               "and without writable data but ${allowed_writable}")
