/* Stamps a file with one date and time through the ZYLUTIL package.
   Usage: regina stamp_file.rexx [file [day month year hour minute second]]
   Without a file it stamps a scratch file of its own; without a moment it
   uses 15 June 1999, 14:30:59. */
parse arg file day month year hour minute second
if day = '' then parse value '15 6 1999 14 30 59' with day month year hour minute second

signal on syntax name not_loaded
call RxFuncAdd 'ZylLoadFuncs', 'ZYLUTIL', 'ZylLoadFuncs'
call ZylLoadFuncs
signal off syntax
say 'ZYLUTIL' ZylVer() 'loaded'

scratch = (file = '')
if scratch then do
  file = '/tmp/zylutil-example-'date('S')'-'time('S')'-'random(99999)'.txt'
  call lineout file, 'A scratch file for the ZYLUTIL example.'
  call stream file, 'c', 'close'
end

say 'File:   ' file
say 'Before: ' timestamp_of(file)
signal on syntax name incorrect
answer = ZylSetFileTimestamp(file, day, month, year, hour, minute, second)
signal off syntax
say 'Answer: ' answer '('word('stamped refused', answer + 1)')'
say 'After:  ' timestamp_of(file)

if scratch then address system 'rm -f "'file'"'
call ZylDropFuncs
exit answer

timestamp_of: procedure
  parse arg file
  stamp = stream(file, 'c', 'query timestamp')
  if stamp = '' then return '(no such file)'
  return stamp

not_loaded:
say 'Cannot load the ZYLUTIL package: put libzylutil.so where the system'
say 'loader finds it (for a build tree, LD_LIBRARY_PATH=build).'
exit 2

incorrect:
say 'Incorrect call: the date and time must be whole numbers in range'
say '(day 1-31, month 1-12, year 1940-1999, hour 0-23, minute and second 0-59).'
exit 40
