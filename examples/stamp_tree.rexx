/* Stamps every file under a directory, in all its subdirectories, with one
   date and time through ZYLUTIL, as when setting a release's dates, and
   counts the answers.  With -n, a dry run, it lists the files it would stamp
   and stamps nothing.  It finds the files with SysFileTree, of regutil under
   Regina and of rexxutil under ooRexx.
   Usage: regina ./stamp_tree.rexx [-n] DIRECTORY DAY MONTH YEAR HOUR MINUTE SECOND
          rexx ./stamp_tree.rexx ...                    (ooRexx)
   The directory's name may hold blanks (quote it in the shell, as usual):
   the six numbers are the last six words.  A symbolic link is followed:
   the file it points to is stamped, wherever it is.  Exits 0 when every
   file was stamped, 1 when the system refused any, 2 when a package cannot
   be loaded or the arguments are wrong, 40 for a date or time out of range. */
/* Regina would otherwise run a function it cannot find as a shell command;
   ooRexx ignores the option. */
options NOEXT_COMMANDS_AS_FUNCS
parse arg arguments
dry = (word(arguments, 1) == '-n')
if dry then do
  if words(arguments) < 2 then arguments = ''
  else arguments = substr(arguments, wordindex(arguments, 2))
end
n = words(arguments)
directory = ''
if n >= 7 then do
  directory = left(arguments, wordindex(arguments, n - 5) - 2)
  parse value subword(arguments, n - 5) with day month year hour minute second
end
if directory = '' | left(directory, 1) = '-' then do
  say 'usage: ./stamp_tree.rexx [-n] DIRECTORY DAY MONTH YEAR HOUR MINUTE SECOND'
  exit 2
end
/* 0, or Regina's 10 for a name registered already: loaded (the README's
   "A first program" says why). */
if wordpos(RxFuncAdd('ZylLoadFuncs', 'ZYLUTIL', 'ZylLoadFuncs'), '0 10') = 0 then do
  say 'The ZYLUTIL package cannot be loaded.'
  exit 2
end
call ZylLoadFuncs
parse version version
if pos('ooRexx', version) > 0 then utilities = 'rexxutil'
else utilities = 'regutil'
if wordpos(RxFuncAdd('SysFileTree', utilities, 'SysFileTree'), '0 10') = 0 then do
  say 'The' utilities 'package, which has SysFileTree, cannot be loaded.'
  exit 2
end

if right(directory, 1) = '/' & length(directory) > 1 then
  directory = left(directory, length(directory) - 1)
if SysFileTree(directory, 'probe.', 'DO') \= 0 | probe.0 \= 1 then do
  say 'stamp_tree.rexx: no such directory:' directory
  exit 2
end
if SysFileTree(directory'/*', 'found.', 'FSO') \= 0 then do
  say 'stamp_tree.rexx: SysFileTree could not list' directory
  exit 2
end
stamped = 0
refused = 0
signal on syntax name incorrect
do i = 1 to found.0
  if dry then do
    say 'would stamp' found.i
    iterate
  end
  if ZylSetFileTimestamp(found.i, day, month, year, hour, minute, second) = 0 then
    stamped = stamped + 1
  else do
    say 'refused:' found.i
    refused = refused + 1
  end
end
signal off syntax
if dry then do
  say found.0 'files would be stamped'
  exit 0
end
say 'Answers: 0 (stamped)' stamped 'times, 1 (refused)' refused 'times'
if refused > 0 then say 'Why the system refused: "Why is the answer 1?" in the README.'
exit (refused > 0)

incorrect:
say 'Incorrect date or time: whole numbers in range, please'
say '(day 1-31, month 1-12, year 1940-1999, hour 0-23, minute and second 0-59).'
exit 40
