/* Per-call cost under regina of ZylSetFileTimestamp and regutil's
   SysSetFileDateTime on the same files, with ZylVer as the cost of an
   external call that does nothing.
   Usage: regina bench_rexx.rexx DIRECTORY [CALLS] */
parse arg dir calls .
if dir = '' then do
  say 'usage: regina bench_rexx.rexx DIRECTORY [CALLS]'
  exit 2
end
if calls = '' then calls = 100000
files = 16
do i = 1 to files
  file.i = dir'/rexx-bench-'i
  call lineout file.i, 'x'
  call stream file.i, 'c', 'close'
end

call RxFuncAdd 'ZylLoadFuncs', 'ZYLUTIL', 'ZylLoadFuncs'
call ZylLoadFuncs
call RxFuncAdd 'SysLoadFuncs', 'regutil', 'SysLoadFuncs'
call SysLoadFuncs

/* Warm both packages up before timing. */
do i = 1 to files
  if ZylSetFileTimestamp(file.i, 15, 6, 1999, 14, 30, 58) \== 0 then signal failed
  if SysSetFileDateTime(file.i, '1999-06-15', '14:30:58') \== 0 then signal failed
end

call time 'R'
do n = 1 to calls
  i = n // files + 1
  call ZylSetFileTimestamp file.i, 15, 6, 1999, 14, 30, 58
end
zyl = time('R') / calls
do n = 1 to calls
  i = n // files + 1
  call SysSetFileDateTime file.i, '1999-06-15', '14:30:58'
end
sys = time('R') / calls
do n = 1 to calls
  i = n // files + 1
  call ZylVer file.i
end
nothing = time('R') / calls

do i = 1 to files
  address system 'rm -f "'file.i'"'
end
numeric digits 6
say 'calls each:                ' calls
say 'ZylSetFileTimestamp:       ' format(zyl * 1e6, , 2) 'us per call'
say 'SysSetFileDateTime:        ' format(sys * 1e6, , 2) 'us per call'
say 'ZylVer (an empty call):    ' format(nothing * 1e6, , 2) 'us per call'
say 'ZylSetFileTimestamp / SysSetFileDateTime:' format(zyl / sys, , 2) '(target at most 0.65)'
exit 0

failed:
say 'a stamp failed on' file.i
exit 1
