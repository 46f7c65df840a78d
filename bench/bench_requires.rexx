/* Under ooRexx, the per-call cost of ZylSetFileTimestamp and ZylVer loaded
   the ooRexx way, by the directive at the end, on the files bench_rexx.rexx
   made.  Called by it as an external routine; answers the two costs in
   seconds.  Arguments: the files' directory, their number, the calls. */
parse arg dir, files, calls
do i = 1 to files
  file.i = dir'/rexx-bench-'i
  if ZylSetFileTimestamp(file.i, 15, 6, 1999, 14, 30, 58) \== 0 then return 'failed failed'
end
call time 'R'
do n = 1 to calls
  i = n // files + 1
  call ZylSetFileTimestamp file.i, 15, 6, 1999, 14, 30, 58
end
zyl = time('R') / calls
do n = 1 to calls
  i = n // files + 1
  call ZylVer file.i
end
nothing = time('R') / calls
return zyl nothing

::requires 'ZYLUTIL' LIBRARY
