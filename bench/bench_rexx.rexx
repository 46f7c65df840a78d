/* Per-call cost, under the host that runs this, of ZylSetFileTimestamp, of
   the host's own utility package's SysSetFileDateTime (regutil under
   Regina, rexxutil under ooRexx) and of spawning touch, which is what a
   program without either does, all on the same files; ZylVer is the cost of
   an external call that does nothing.  Under ooRexx also the same stamp and
   ZylVer loaded by ::requires (bench_requires.rexx), beside the classic
   RxFuncAdd.
   Usage: bench_rexx.rexx DIRECTORY [CALLS]
   touch runs CALLS/100 times: each one starts a process. */
parse arg dir calls .
if dir = '' then do
  say 'usage: bench_rexx.rexx DIRECTORY [CALLS]'
  exit 2
end
if calls = '' then calls = 100000
parse version version
if pos('ooRexx', version) > 0 then parse value 'ooRexx rexxutil' with host utilities
else parse value 'regina regutil' with host utilities
files = 16
do i = 1 to files
  file.i = dir'/rexx-bench-'i
  call lineout file.i, 'x'
  call stream file.i, 'c', 'close'
end

call RxFuncAdd 'ZylLoadFuncs', 'ZYLUTIL', 'ZylLoadFuncs'
call ZylLoadFuncs
call RxFuncAdd 'SysLoadFuncs', utilities, 'SysLoadFuncs'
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
spawns = max(calls % 100, 1)
do n = 1 to spawns
  i = n // files + 1
  address system 'touch -d "1999-06-15 14:30:58" "'file.i'"'
end
touch = time('R') / spawns
if host = 'ooRexx' then do
  parse source . . me
  requires = left(me, lastpos('/', me))'bench_requires.rexx'
  interpret "parse value '"requires"'(dir, files, calls) with req_zyl req_nothing"
  if req_zyl = 'failed' then signal failed
end

do i = 1 to files
  address system 'rm -f "'file.i'"'
end
numeric digits 6
say host 'calls each:' calls '(touch:' spawns')'
say host 'ZylSetFileTimestamp:      ' format(zyl * 1e6, , 2) 'us per call'
say host 'SysSetFileDateTime:       ' format(sys * 1e6, , 2) 'us per call ('utilities')'
say host 'touch, one process a call:' format(touch * 1e6, , 2) 'us per call'
say host 'ZylVer (an empty call):   ' format(nothing * 1e6, , 2) 'us per call'
if host = 'ooRexx' then do
  say host 'ZylSetFileTimestamp by ::requires:' format(req_zyl * 1e6, , 2) 'us per call'
  say host 'ZylVer by ::requires:             ' format(req_nothing * 1e6, , 2) 'us per call'
end
say
say 'Ratios, each with its target (every figure depends on the machine: docs/benchmarks.md):'
if host = 'regina' then
  call Ratio host 'ZylSetFileTimestamp / SysSetFileDateTime', zyl / sys, 0.65
else do
  call Ratio host 'ZylSetFileTimestamp by RxFuncAdd / SysSetFileDateTime', zyl / sys, ''
  call Ratio host 'by ::requires / by RxFuncAdd', req_zyl / zyl, 0.40
  call Ratio host 'by ::requires / SysSetFileDateTime', req_zyl / sys, 0.40
end
call Ratio host 'ZylSetFileTimestamp / touch', zyl / touch, ''
exit 0

failed:
say 'a stamp failed on' file.i
exit 1

/* One ratio, with its target ("at most") when it has one. */
Ratio: procedure
parse arg what, ratio, most
line = left(what':', 64) format(ratio, , 4 - 2 * (ratio >= 0.01))
if most = '' then say line '(no target)'
else say line '(target at most' most':' word('above within', (ratio <= most) + 1) 'it here)'
return
