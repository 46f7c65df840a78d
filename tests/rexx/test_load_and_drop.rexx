/* Loading and dropping the package under the real host. */
/* Without this, the host would run a function it cannot find as a command. */
options NOEXT_COMMANDS_AS_FUNCS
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
