/* The package loaded the ooRexx way, with no RxFuncAdd: the runner ends the
   program with ::requires 'ZYLUTIL' LIBRARY (or 'zylutil').  Argument: a
   scratch directory. */
parse arg scratch
call expect 'ZylVer', ZylVer(), '1.0.1'
call expect 'the routines are there with no registration', RxFuncQuery('ZylSetFileTimestamp'), 0

file = scratch'/data.txt'
call lineout file, 'contents stay'
call stream file, 'c', 'close'
call expect 'stamp answers 0', ZylSetFileTimestamp(file, 15, 6, 1999, 14, 30, 59), '0'
call expect 'and reads back', stream(file, 'c', 'query timestamp'), '1999-06-15 14:30:58'
missing = scratch'/missing.txt'
call expect 'a missing file answers 1', ZylSetFileTimestamp(missing, 1, 1, 1990, 0, 0, 0), '1'
call expect 'and is not created', stream(missing, 'c', 'query exists'), ''
call expect 'day 32 is error 40', try('ZylSetFileTimestamp(file, 32, 1, 1990, 0, 0, 0)'), 'error 40'
call expect 'six arguments are error 40', try('ZylSetFileTimestamp(file, 1, 1, 1990, 0, 0)'), 'error 40'
call expect 'ZylDropFuncs with an argument is error 40', try('ZylDropFuncs(1)'), 'error 40'
call expect 'the file keeps its stamp', stream(file, 'c', 'query timestamp'), '1999-06-15 14:30:58'
call expect 'and its contents', linein(file), 'contents stay'
call stream file, 'c', 'close'

/* Both ways in one program.  The routines ::requires loaded come first:
   RxFuncAdd finds the name loaded and answers 0.  ZylLoadFuncs and
   ZylDropFuncs register and drop the names in the rxapi daemon, for other
   programs, and the program keeps its routines. */
child = 'say RxFuncQuery("ZylSetFileTimestamp")'
call expect 'RxFuncAdd of a loaded routine answers 0', RxFuncAdd('ZylLoadFuncs', 'ZYLUTIL', 'ZylLoadFuncs'), 0
call expect 'ZylLoadFuncs', ZylLoadFuncs(), ''
call expect 'registers for other programs', Query(child), 0
call expect 'ZylDropFuncs', ZylDropFuncs(), ''
call expect 'drops for other programs', Query(child), 1
call expect 'while this program keeps ZylVer', ZylVer(), '1.0.1'
call expect 'and stamps', ZylSetFileTimestamp(file, 1, 2, 1998, 3, 4, 6), '0'
call expect 'in the same zone', stream(file, 'c', 'query timestamp'), '1998-02-01 03:04:06'
exit 0
