/* Loading and dropping the package under the real host. */
/* Without this, Regina would run a function it cannot find as a command. */
options NOEXT_COMMANDS_AS_FUNCS
parse version version
parse source system .
names = 'ZylVer ZylLoadFuncs ZylDropFuncs ZylSetFileTimestamp'

call expect 'RxFuncAdd of ZylLoadFuncs', RxFuncAdd('ZylLoadFuncs', 'ZYLUTIL', 'ZylLoadFuncs'), 0
call expect 'ZylLoadFuncs gives an empty result', ZylLoadFuncs(), ''
do i = 1 to words(names)
  call expect word(names, i) 'is registered', RxFuncQuery(word(names, i)), 0
end
call expect 'ZylLoadFuncs again gives an empty result', ZylLoadFuncs(), ''
call expect 'ZylLoadFuncs ignores its arguments', ZylLoadFuncs('x', , 3), ''
call expect 'ZylSetFileTimestamp still registered', RxFuncQuery('ZylSetFileTimestamp'), 0

call expect 'ZylVer', ZylVer(), '1.0.1'
call expect 'ZylVer ignores its arguments', ZylVer('a', 'b'), '1.0.1'
call expect 'ZylVer length', length(ZylVer()), 5

call expect 'ZylDropFuncs with an argument is incorrect', try('ZylDropFuncs(1)'), 'error 40'
do i = 1 to words(names)
  call expect word(names, i) 'stays registered', RxFuncQuery(word(names, i)), 0
end

/* ooRexx's package entry is no REXX function: Regina registers it as one,
   and refuses a call, whatever it returns; ooRexx registers no such
   function. */
if pos('ooRexx', version) > 0 then do
  call expect 'ooRexx takes no package entry for a function', RxFuncAdd('ZylPackageEntry', 'ZYLUTIL', 'RexxGetPackage'), 1
  call expect 'and has none to call', try('ZylPackageEntry()'), 'error 43'
end
/* On 32-bit Windows a REXX function pops the five words its caller pushed,
   and the package entry, which ooRexx calls with none, pops none: called as
   a function, it would leave the host's stack five words off (seen: Regina
   crashes).  No one entry can be both there, so it is not called. */
else if system == 'WIN32' then
  say '# skipped: the package entry called as a function, on 32-bit Windows (docs/windows.md)'
else do
  call expect 'RxFuncAdd of the package entry', RxFuncAdd('ZylPackageEntry', 'ZYLUTIL', 'RexxGetPackage'), 0
  call expect 'the package entry called as a function', try('ZylPackageEntry()'), 'error 40'
  call expect 'and dropped again', RxFuncDrop('ZylPackageEntry'), 0
end

if pos('ooRexx', version) > 0 then signal drop_under_oorexx

call expect 'ZylDropFuncs gives an empty result', ZylDropFuncs(), ''
do i = 1 to words(names)
  call expect word(names, i) 'is gone', RxFuncQuery(word(names, i)), 1
end
call expect 'ZylLoadFuncs is gone too', try('ZylLoadFuncs()'), 'error 43'

/* Dropping when nothing is registered is still a valid call. */
call RxFuncAdd 'ZylDropFuncs', 'ZYLUTIL', 'ZylDropFuncs'
call ZylDropFuncs
call RxFuncAdd 'ZylDropFuncs', 'ZYLUTIL', 'ZylDropFuncs'
call expect 'ZylDropFuncs with nothing registered', ZylDropFuncs(), ''
call expect 'and ends with ZylDropFuncs gone', RxFuncQuery('ZylDropFuncs'), 1
exit 0

/* ooRexx takes the module's package entry when RxFuncAdd first loads it, as
   it does for any library that has one (its own rexxutil too): from then on
   the four functions are routines of this program, callable to its end.
   ZylLoadFuncs and ZylDropFuncs register and drop them in the rxapi daemon,
   which counts: each of the three loads above added one to every name there,
   and each drop takes one away.  Another program sees the daemon's count. */
drop_under_oorexx:
child = 'say RxFuncQuery("ZylSetFileTimestamp")'
call expect 'ZylDropFuncs gives an empty result', ZylDropFuncs(), ''
call expect 'another program still sees the name after one drop of three', Query(child), 0
call ZylDropFuncs
call ZylDropFuncs
call expect 'as many drops as loads remove it for other programs', Query(child), 1
call expect 'while this program keeps the routine', RxFuncQuery('ZylSetFileTimestamp'), 0
call expect 'and it reaches the module', try('ZylSetFileTimestamp()'), 'error 40'
call expect 'ZylDropFuncs with nothing registered', ZylDropFuncs(), ''
call expect 'ZylLoadFuncs again', ZylLoadFuncs(), ''
call expect 'registers it again for other programs', Query(child), 0
call ZylDropFuncs
exit 0
