/* Stamping real files under the real host.  Argument: a scratch directory. */
parse arg scratch
call RxFuncAdd 'ZylLoadFuncs', 'ZYLUTIL', 'ZylLoadFuncs'
call ZylLoadFuncs

file = scratch'/data.txt'
call lineout file, 'contents stay'
call stream file, 'c', 'close'
size = stream(file, 'c', 'query size')

call expect 'stamp answers 0', ZylSetFileTimestamp(file, 15, 6, 1999, 14, 30, 59), '0'
call expect 'odd second rounded down', stream(file, 'c', 'query timestamp'), '1999-06-15 14:30:58'
call expect 'leading zeros', ZylSetFileTimestamp(file, '01', '002', 1998, '000000007', 0, 4), '0'
call expect 'stamped with leading zeros', stream(file, 'c', 'query timestamp'), '1998-02-01 07:00:04'
call expect 'year 1960 answers 0', ZylSetFileTimestamp(file, 29, 2, 1960, 23, 59, 59), '0'
call expect 'year 1960 stamps 1980', stream(file, 'c', 'query timestamp'), '1980-02-29 23:59:58'
call expect 'size kept', stream(file, 'c', 'query size'), size
call expect 'contents kept', linein(file), 'contents stay'
call stream file, 'c', 'close'

/* Refusals by the system answer 1 and change nothing. */
missing = scratch'/missing.txt'
call expect 'missing file answers 1', ZylSetFileTimestamp(missing, 1, 1, 1990, 0, 0, 0), '1'
call expect 'missing file not created', stream(missing, 'c', 'query exists'), ''
call expect 'directory answers 1', ZylSetFileTimestamp(scratch, 1, 1, 1990, 0, 0, 0), '1'
call expect 'path through a file answers 1', ZylSetFileTimestamp(file'/x', 1, 1, 1990, 0, 0, 0), '1'
call expect 'empty name answers 1', ZylSetFileTimestamp('', 1, 1, 1990, 0, 0, 0), '1'
call expect 'omitted name answers 1', ZylSetFileTimestamp(, 1, 1, 1990, 0, 0, 0), '1'
call expect '31 February answers 1', ZylSetFileTimestamp(file, 31, 2, 1999, 12, 0, 0), '1'
call expect '31 February changes nothing', stream(file, 'c', 'query timestamp'), '1980-02-29 23:59:58'
call expect 'a name holding a NUL answers 1', ZylSetFileTimestamp(file || '00'x || '.bak', 1, 1, 1990, 0, 0, 0), '1'
call expect 'and changes nothing', stream(file, 'c', 'query timestamp'), '1980-02-29 23:59:58'

/* Incorrect calls raise error 40 and touch no file. */
call expect 'six arguments', try('ZylSetFileTimestamp(file, 1, 1, 1990, 0, 0)'), 'error 40'
call expect 'eight arguments', try('ZylSetFileTimestamp(file, 1, 1, 1990, 0, 0, 0, 0)'), 'error 40'
call expect 'day 32', try('ZylSetFileTimestamp(file, 32, 1, 1990, 0, 0, 0)'), 'error 40'
call expect 'year 2000', try('ZylSetFileTimestamp(file, 1, 1, 2000, 0, 0, 0)'), 'error 40'
call expect 'year 1939', try('ZylSetFileTimestamp(file, 1, 1, 1939, 0, 0, 0)'), 'error 40'
call expect 'omitted day', try('ZylSetFileTimestamp(file, , 1, 1990, 0, 0, 0)'), 'error 40'
call expect 'blank around a number', try('ZylSetFileTimestamp(file, " 1", 1, 1990, 0, 0, 0)'), 'error 40'
call expect 'plus sign', try('ZylSetFileTimestamp(file, "+1", 1, 1990, 0, 0, 0)'), 'error 40'
call expect 'a decimal point', try('ZylSetFileTimestamp(file, 5.0, 1, 1990, 0, 0, 0)'), 'error 40'
call expect 'an exponent', try('ZylSetFileTimestamp(file, "1E0", 1, 1990, 0, 0, 0)'), 'error 40'
call expect 'a number holding a NUL', try('ZylSetFileTimestamp(file, "7"||"00"x||"x", 1, 1990, 0, 0, 0)'), 'error 40'
call expect 'bad day before a missing file', try('ZylSetFileTimestamp(missing, 0, 1, 1990, 0, 0, 0)'), 'error 40'
call expect 'incorrect calls change nothing', stream(file, 'c', 'query timestamp'), '1980-02-29 23:59:58'
call expect 'and create nothing', stream(missing, 'c', 'query exists'), ''

/* Computed values pass through trunc, which writes plain digits. */
call expect 'computed values through trunc', ZylSetFileTimestamp(file, trunc(15.0), trunc('+6'), trunc(' 1999'), trunc('1.4E1'), trunc(3 * 10), trunc(117 / 2)), '0'
call expect 'stamped with computed values', stream(file, 'c', 'query timestamp'), '1999-06-15 14:30:58'

/* A zone the program sets holds for its next stamp: 12:00 five hours behind
   UTC is the moment of 17:00 in UTC.  Both files are read back alike,
   whatever zone the host reads them in. */
utc = scratch'/utc.txt'
call lineout utc, 'x'
call stream utc, 'c', 'close'
call expect 'stamp in UTC', ZylSetFileTimestamp(utc, 15, 6, 1999, 17, 0, 0), '0'
/* On Windows a TZ the program sets moves neither the host's clock nor the
   stamp: Regina's C runtime reads TZ once, when the host first asks the
   time, and ooRexx's clock is the system's.  There the same moment is
   17:00. */
parse source system .
hour = 12
if left(system, 3) == 'WIN' then hour = 17
call value 'TZ', 'EST5', 'ENVIRONMENT'
call expect 'stamp with a TZ the program set', ZylSetFileTimestamp(file, 15, 6, 1999, hour, 0, 0), '0'
call value 'TZ', 'UTC0', 'ENVIRONMENT'
call expect 'the same moment', stream(file, 'c', 'query timestamp'), stream(utc, 'c', 'query timestamp')
call ZylDropFuncs
exit 0
