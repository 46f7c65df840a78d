# Reads the entries of the EXPORTS section of an OS/2 module definition
# file, each as NAME@ORDINAL.
function(zyl_read_module_def_entries def_file out_var)
  file(STRINGS ${def_file} lines)
  set(in_exports FALSE)
  set(entries "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*;")
      continue()
    elseif(line MATCHES "^EXPORTS")
      set(in_exports TRUE)
    elseif(line MATCHES "^[A-Z]")
      set(in_exports FALSE)
    elseif(in_exports AND line MATCHES "^[ \t]+([A-Za-z_][A-Za-z0-9_]*)[ \t]+@([0-9]+)")
      list(APPEND entries "${CMAKE_MATCH_1}@${CMAKE_MATCH_2}")
    endif()
  endforeach()
  if(NOT entries)
    message(FATAL_ERROR "no exports found in ${def_file}")
  endif()
  set(${out_var} ${entries} PARENT_SCOPE)
endfunction()

# The names alone.  Shared by the build, which makes the Linux export list
# from them, and by the check of the built module.
function(zyl_read_module_def_exports def_file out_var)
  zyl_read_module_def_entries(${def_file} entries)
  list(TRANSFORM entries REPLACE "@.*" "")
  set(${out_var} ${entries} PARENT_SCOPE)
endfunction()

# What the Linux module exports: the module definition's entry points, and
# ooRexx's package entry, which no OS/2 host asks for.
function(zyl_linux_exports def_file out_var)
  zyl_read_module_def_exports(${def_file} names)
  list(APPEND names RexxGetPackage)
  set(${out_var} ${names} PARENT_SCOPE)
endfunction()

# The module definition for the PE linker, from the same entries: GNU ld
# takes neither OS/2's INITINSTANCE and TERMINSTANCE nor its DATA line.
# Each entry keeps its OS/2 ordinal; ooRexx's package entry takes the next.
function(zyl_write_pe_module_def def_file out_file)
  zyl_read_module_def_entries(${def_file} entries)
  set(text "LIBRARY ZYLUTIL.DLL\nEXPORTS\n")
  foreach(entry IN LISTS entries)
    string(REPLACE "@" " @" entry "${entry}")
    string(APPEND text "    ${entry}\n")
  endforeach()
  string(APPEND text "    RexxGetPackage\n")
  file(CONFIGURE OUTPUT ${out_file} CONTENT "${text}")
endfunction()
