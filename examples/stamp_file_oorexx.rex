/* Stamps a file with one date and time through the ZYLUTIL package, loaded
   the ooRexx way: the ::requires directive on the last line makes ooRexx load
   libZYLUTIL.so and take its four functions, with no RxFuncAdd.
   Usage: rexx stamp_file_oorexx.rex [file [day month year hour minute second]]
   Without a file it stamps a scratch file of its own, in a directory of its
   own that it makes in TMPDIR, and removes both after; without a moment it
   uses 15 June 1999, 14:30:59.  Exits 0 when stamped, 1 when the system
   refused, 40 for an incorrect call.  When the module cannot be loaded,
   ooRexx stops the program before its first line with error 98.903,
   "Unable to load library". */
parse arg file day month year hour minute second
if day = '' then parse value '15 6 1999 14 30 59' with day month year hour minute second
say 'ZYLUTIL' ZylVer() 'loaded'

scratch = (file = '')
if scratch then do
  /* In a directory that mktemp makes, mode 0700, at a name nobody could
     guess: never at a name of the example's choosing in a directory others
     may write to, where a link planted at that name would be followed.
     TMPDIR reaches mktemp through the environment. */
  address system 'mktemp -d "${TMPDIR:-/tmp}/zylutil-example-XXXXXX"',
    with output stem made. error stem unmade.
  if rc \= 0 | made.0 \= 1 then do
    say 'No directory of its own could be made for the scratch file in TMPDIR.'
    exit 2
  end
  file = made.1'/scratch.txt'
  call lineout file, 'A scratch file for the ZYLUTIL example.'
  call stream file, 'c', 'close'
end

say 'File:   ' file
say 'Before: ' TimestampOf(file)
signal on syntax name incorrect
answer = ZylSetFileTimestamp(file, day, month, year, hour, minute, second)
signal off syntax
say 'Answer: ' answer '('word('stamped refused', answer + 1)')'
say 'After:  ' TimestampOf(file)
if scratch then do
  call SysFileDelete file
  call SysRmDir made.1
end
exit answer

incorrect:
say 'Incorrect call: the date and time must be whole numbers in range'
say '(day 1-31, month 1-12, year 1940-1999, hour 0-23, minute and second 0-59).'
exit 40

::routine TimestampOf
  use arg file
  stamp = stream(file, 'c', 'query timestamp')
  if stamp = '' then return '(no such file)'
  return stamp

::requires 'ZYLUTIL' LIBRARY
