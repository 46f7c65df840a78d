/* Loading and dropping the package under the real host. */
/* Without this, Regina would run a function it cannot find as a command. */
options NOEXT_COMMANDS_AS_FUNCS
parse version version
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

/* ooRexx counts registrations: each of the three ZylLoadFuncs above added one
   to every name, and each drop takes one away.  A routine the program has
   called stays callable after a drop, so the drops show on a name never
   called: ZylSetFileTimestamp, until it is loaded again. */
drop_under_oorexx:
call expect 'ZylDropFuncs gives an empty result', ZylDropFuncs(), ''
call expect 'one drop of three loads leaves the name', RxFuncQuery('ZylSetFileTimestamp'), 0
call ZylDropFuncs
call ZylDropFuncs
call expect 'as many drops as loads remove it', RxFuncQuery('ZylSetFileTimestamp'), 1
call expect 'and it cannot be called', try('ZylSetFileTimestamp()'), 'error 43'
call expect 'ZylDropFuncs with nothing registered', ZylDropFuncs(), ''
call expect 'RxFuncAdd again', RxFuncAdd('ZylLoadFuncs', 'ZYLUTIL', 'ZylLoadFuncs'), 0
call expect 'ZylLoadFuncs again', ZylLoadFuncs(), ''
call expect 'ZylSetFileTimestamp is registered again', RxFuncQuery('ZylSetFileTimestamp'), 0
call expect 'and reaches the module', try('ZylSetFileTimestamp()'), 'error 40'
exit 0
