# The REXX hosts that the tests and the benchmark run the module under, found
# once for both: regina and, when there is one, ooRexx.  Sets
#   ZYL_REGINA_COMMAND  the regina, of this build's word size (empty: none,
#                       ZYL_REGINA_NONE_WHY says why)
#   ZYL_OOREXX_PREFIX   the ooRexx's prefix (PREFIX/bin/rexx; empty: none,
#                       ZYL_OOREXX_NONE_WHY says why)
#   ZYL_HOST_ENV        what a host needs in its environment to load this
#                       build's module (a sanitized one needs its runtimes)
# and writes both hosts into the build tree for bench/run_benchmarks.sh.

# The word size a program on disk runs at, from its ELF header: 32, 64, or
# empty when the file is no ELF program (a script, say).  A host loads only a
# module of its own word size.
math(EXPR ZYL_BUILD_BITS "${CMAKE_SIZEOF_VOID_P} * 8")
function(zyl_word_size_of program out)
  set(bits "")
  if(EXISTS "${program}")
    file(READ "${program}" header LIMIT 5 HEX)
    if(header STREQUAL "7f454c4601")
      set(bits 32)
    elseif(header STREQUAL "7f454c4602")
      set(bits 64)
    endif()
  endif()
  set(${out} "${bits}" PARENT_SCOPE)
endfunction()

# A sanitized module loaded into a plain host needs the sanitizers' runtimes
# loaded first; the host's own allocations are not ours to check for leaks.
set(ZYL_HOST_ENV "")
if(ZYL_SANITIZE)
  foreach(runtime libasan.so libubsan.so)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    list(APPEND zyl_preload ${path})
  endforeach()
  list(JOIN zyl_preload ":" zyl_preload)
  set(ZYL_HOST_ENV LD_PRELOAD=${zyl_preload} ASAN_OPTIONS=detect_leaks=0)
endif()

# regina: ZYL_REGINA, else the one on PATH.  A host loads only a module of
# its own word size, so a 32-bit build needs a 32-bit regina
# (scripts/foreign-host.sh i386 gets Debian's).
set(ZYL_REGINA "" CACHE FILEPATH "The regina to run the REXX tests and benchmark under (default: regina on PATH)")
if(ZYL_REGINA)
  set(ZYL_REGINA_COMMAND ${ZYL_REGINA})
elseif(CMAKE_CROSSCOMPILING)
  # The regina on PATH is this machine's, which cannot load the module.
  set(ZYL_REGINA_COMMAND "")
else()
  find_program(ZYL_PATH_REGINA regina)
  set(ZYL_REGINA_COMMAND ${ZYL_PATH_REGINA})
endif()
set(ZYL_REGINA_NONE_WHY "")
if(CMAKE_CROSSCOMPILING AND NOT ZYL_REGINA)
  set(ZYL_REGINA_NONE_WHY "a ${CMAKE_SYSTEM_PROCESSOR} regina (ZYL_REGINA; scripts/foreign-host.sh gets one)")
elseif(NOT ZYL_REGINA_COMMAND OR NOT EXISTS "${ZYL_REGINA_COMMAND}")
  set(ZYL_REGINA_NONE_WHY "regina (regina-rexx)")
else()
  zyl_word_size_of("${ZYL_REGINA_COMMAND}" regina_bits)
  if(regina_bits AND NOT regina_bits EQUAL ZYL_BUILD_BITS)
    set(ZYL_REGINA_NONE_WHY
        "a ${ZYL_BUILD_BITS}-bit regina (ZYL_REGINA; ${ZYL_REGINA_COMMAND} is ${regina_bits}-bit)")
  endif()
endif()
if(ZYL_REGINA_NONE_WHY)
  set(ZYL_REGINA_COMMAND "")
else()
  message(STATUS "regina: ${ZYL_REGINA_COMMAND}")
endif()

# A second regina, a newer release than the one on PATH (Debian 12's is
# 3.6), built from its source by scripts/build-regina.sh: ZYL_REGINA_NEWER as
# an option or in the environment.  The REXX tests run under it too.
set(ZYL_REGINA_NEWER "" CACHE FILEPATH "A second, newer regina to run the REXX tests under too")
set(ZYL_REGINA_NEWER_COMMAND "")
if(ZYL_REGINA_NEWER)
  set(ZYL_REGINA_NEWER_COMMAND ${ZYL_REGINA_NEWER})
elseif(DEFINED ENV{ZYL_REGINA_NEWER} AND NOT "$ENV{ZYL_REGINA_NEWER}" STREQUAL "")
  set(ZYL_REGINA_NEWER_COMMAND $ENV{ZYL_REGINA_NEWER})
endif()
if(ZYL_REGINA_NEWER_COMMAND)
  # Its command is a script beside the program it runs.
  get_filename_component(newer_dir ${ZYL_REGINA_NEWER_COMMAND} DIRECTORY)
  zyl_word_size_of(${newer_dir}/../lib/regina newer_bits)
  if(CMAKE_CROSSCOMPILING OR NOT newer_bits EQUAL ZYL_BUILD_BITS)
    message(STATUS "the newer regina ${ZYL_REGINA_NEWER_COMMAND} does not fit this build: not used")
    set(ZYL_REGINA_NEWER_COMMAND "")
  else()
    message(STATUS "regina, newer: ${ZYL_REGINA_NEWER_COMMAND}")
  endif()
endif()

# ooRexx, the second host, for the REXX tests and benchmark: the prefix it is
# installed under (PREFIX/bin/rexx), from ZYL_OOREXX as an option or in the
# environment, else from a rexx on PATH that says it is Open Object Rexx
# (Regina's static rexx, which cannot load a package, is not).
set(ZYL_OOREXX "" CACHE PATH "Prefix of an ooRexx to run the REXX tests under")
set(ZYL_OOREXX_PREFIX "")
set(ZYL_OOREXX_NONE_WHY "ooRexx not found: set ZYL_OOREXX=PREFIX or put its rexx on PATH (scripts/test.sh also builds one from ZYL_OOREXX_TARBALL=FILE or ../shared/hosts/oorexx-*-src.tar.gz)")
if(CMAKE_CROSSCOMPILING)
  # ooRexx is no Debian package, and is built here for this machine only.
  set(ZYL_OOREXX_NONE_WHY "no ooRexx for ${CMAKE_SYSTEM_PROCESSOR}: ooRexx is built here for this machine only")
elseif(ZYL_OOREXX)
  set(ZYL_OOREXX_PREFIX ${ZYL_OOREXX})
elseif(DEFINED ENV{ZYL_OOREXX} AND NOT "$ENV{ZYL_OOREXX}" STREQUAL "")
  set(ZYL_OOREXX_PREFIX $ENV{ZYL_OOREXX})
else()
  find_program(ZYL_PATH_REXX rexx)
  if(ZYL_PATH_REXX)
    execute_process(COMMAND ${ZYL_PATH_REXX} -v OUTPUT_VARIABLE rexx_version
                    ERROR_QUIET TIMEOUT 10)
    if(rexx_version MATCHES "Open Object Rexx")
      file(REAL_PATH ${ZYL_PATH_REXX} rexx_path)
      get_filename_component(rexx_bin ${rexx_path} DIRECTORY)
      get_filename_component(ZYL_OOREXX_PREFIX ${rexx_bin} DIRECTORY)
    endif()
  endif()
endif()
if(ZYL_OOREXX_PREFIX)
  if(NOT EXISTS ${ZYL_OOREXX_PREFIX}/bin/rexx OR NOT EXISTS ${ZYL_OOREXX_PREFIX}/bin/rxapi)
    message(FATAL_ERROR "ZYL_OOREXX=${ZYL_OOREXX_PREFIX} holds no bin/rexx and bin/rxapi")
  endif()
  zyl_word_size_of(${ZYL_OOREXX_PREFIX}/bin/rexx oorexx_bits)
  if(oorexx_bits AND NOT oorexx_bits EQUAL ZYL_BUILD_BITS)
    set(ZYL_OOREXX_NONE_WHY
        "ooRexx at ${ZYL_OOREXX_PREFIX} is ${oorexx_bits}-bit, this build ${ZYL_BUILD_BITS}-bit")
    message(STATUS "${ZYL_OOREXX_NONE_WHY}: its tests are skipped")
    set(ZYL_OOREXX_PREFIX "")
  else()
    message(STATUS "ooRexx: ${ZYL_OOREXX_PREFIX}")
  endif()
else()
  message(STATUS "ooRexx: ${ZYL_OOREXX_NONE_WHY}; its tests are skipped")
endif()
# For the benchmark script, which runs from a build tree.
file(WRITE ${PROJECT_BINARY_DIR}/oorexx-prefix.txt "${ZYL_OOREXX_PREFIX}")
file(WRITE ${PROJECT_BINARY_DIR}/regina-command.txt "${ZYL_REGINA_COMMAND}")

