/* Stamps every file under a directory, in all its subdirectories, with one
   date and time through ZYLUTIL, as when setting a release's dates, and
   counts the answers.  With -n, a dry run, it lists the files it would stamp
   and stamps nothing.  It finds the files with find(1), through the host's
   ADDRESS SYSTEM (on Windows, with cmd's dir).
   Usage: regina ./stamp_tree.rexx [-n] DIRECTORY DAY MONTH YEAR HOUR MINUTE SECOND
          rexx ./stamp_tree.rexx ...                    (ooRexx)
          regina stamp_tree.rexx ...                    (Windows)
   The directory's name may hold blanks (quote it in the shell, as usual):
   the six numbers are the last six words, and the name is taken as written
   (a [, * or ? in it is no pattern).  Only the tree's own files are
   stamped: a symbolic link is listed as skipped and never followed, for a
   link can point anywhere, out of the tree too (a tree that someone else
   may write to would otherwise get any file of yours stamped).  Exits 0
   when every file was stamped, 1 when the system refused any or some part
   of the tree could not be read (find or dir says which), 2 when the package
   cannot be loaded or the arguments are wrong, 40 for a date or time out
   of range. */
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
/* 0, or Regina's 10 for a name registered already: loaded (docs/hosts.md,
   "The load check", says why). */
/* Regina says WIN64 or WIN32 on Windows, ooRexx WindowsNT. */
parse source system .
windows = (left(system, 3) = 'WIN') | (system = 'WindowsNT')
if wordpos(RxFuncAdd('ZylLoadFuncs', 'ZYLUTIL', 'ZylLoadFuncs'), '0 10') = 0 then do
  say 'The ZYLUTIL package cannot be loaded.'
  if windows then do
    say 'Put ZYLUTIL.DLL beside regina.exe, or in a directory on PATH: the one in'
    say "the zip's x64\ for a 64-bit regina.exe, the one in x86\ for a 32-bit one."
  end
  else say 'From a build tree: LD_LIBRARY_PATH=BUILD_DIR; installed: sudo dpkg -i zylutil_*.deb.'
  exit 2
end
call ZylLoadFuncs
if windows then signal windows
if right(directory, 1) = '/' & length(directory) > 1 then
  directory = left(directory, length(directory) - 1)
/* The name reaches the shell through the environment, never inside the
   command, so no name can change what the command does.  find, not
   SysFileTree: regutil's misses every directory whose link count is 1 (all
   of them on btrfs and on NTFS under ntfs-3g), and both packages read [, *
   and ? in a name as patterns.  A host ends an output line at a line feed,
   and Regina at a carriage return too, so a name that holds either would
   come back in pieces: sed writes each of the two, and the % that escapes
   them, as % and two hex digits, and unescaped() puts them back. */
/* A relative name goes with ./ before it, which find cannot take for one of
   its own words ( or ! . */
start = directory
if left(start, 1) \= '/' then start = './'start
call value 'ZYL_STAMP_TREE', start, 'ENVIRONMENT'
trace off
address system 'test -d "$ZYL_STAMP_TREE"'
if rc \= 0 then do
  say 'stamp_tree.rexx: no such directory:' directory
  exit 2
end
/* find writes each regular file with f before it, each link with l; it
   follows none (but the tree's own name, with -H), so a link's loop is no
   fault either. */
address system 'find -H "$ZYL_STAMP_TREE" \( -type f -printf "f %p\0" \) -o',
  '\( -type l -printf "l %p\0" \) | sed -z "s/%/%25/g; s/\r/%0D/g; s/\n/%0A/g" | tr "\0" "\n"',
  with output stem listed. error stem problems.
found.0 = 0
links.0 = 0
do i = 1 to listed.0
  name = unescaped(substr(listed.i, 3))
  if left(listed.i, 1) = 'l' then do
    n = links.0 + 1
    links.n = name
    links.0 = n
  end
  else do
    n = found.0 + 1
    found.n = name
    found.0 = n
  end
end

stamp:
do i = 1 to problems.0
  say 'stamp_tree.rexx:' problems.i
end
do i = 1 to links.0
  say 'skipped (a symbolic link, which a tree stamp does not follow):' links.i
end
stamped = 0
refused = 0
signal on syntax name incorrect
do i = 1 to found.0
  if dry then do
    say 'would stamp' found.i
    iterate
  end
  if ZylSetFileTimestamp(whole(found.i), day, month, year, hour, minute, second) = 0 then
    stamped = stamped + 1
  else do
    say 'refused:' found.i
    refused = refused + 1
  end
end
signal off syntax
if dry then do
  say found.0 'files would be stamped;' links.0 'symbolic links skipped'
  exit (problems.0 > 0)
end
say 'Answers: 0 (stamped)' stamped 'times, 1 (refused)' refused 'times'
if links.0 > 0 then say links.0 'symbolic links skipped, not followed.'
if refused > 0 then say 'Why the system refused: "Why is the answer 1?" in the README.'
if problems.0 > 0 then say 'Part of' directory 'could not be read: its files were not stamped.'
exit (refused > 0 | problems.0 > 0)

/* Windows: cmd's dir lists the tree, every file with its whole path, one a
   line (no Windows name holds a line break).  The name reaches cmd through
   the environment, in quotes that no Windows name can end (none holds a
   "), so no name can change what the command does. */
windows:
if right(directory, 1) = '\' & length(directory) > 1 & right(directory, 2) \= ':\' then
  directory = left(directory, length(directory) - 1)
if pos('"', directory) > 0 then do
  say 'stamp_tree.rexx: no such directory:' directory
  exit 2
end
call value 'ZYL_STAMP_TREE', directory, 'ENVIRONMENT'
trace off
address system 'if exist "%ZYL_STAMP_TREE%\*" (exit 0) else (exit 2)'
if rc \= 0 then do
  say 'stamp_tree.rexx: no such directory:' directory
  exit 2
end
/* The files that are no links (/a:-l), and the links apart, of files and of
   directories alike: a file found through a link is dropped, whether or not
   dir went into it.  A cmd that cannot tell links (Wine's refuses /a:l)
   lists them as what they name, with /a-d. */
address system 'dir /s /b /a:-d-l "%ZYL_STAMP_TREE%"' with output stem found. error stem listed.
listed = rc
links.0 = 0
if listed \= 0 & found.0 = 0 & \not_found() then do
  say 'stamp_tree.rexx: this cmd cannot tell symbolic links apart: each is stamped as what it names.'
  address system 'dir /s /b /a-d "%ZYL_STAMP_TREE%"' with output stem found. error stem listed.
  listed = rc
end
else do
  address system 'dir /s /b /a:l "%ZYL_STAMP_TREE%"' with output stem links. error stem unlisted.
  kept = 0
  do i = 1 to found.0
    through = 0
    do j = 1 to links.0 while \through
      through = (left(found.i, length(links.j) + 1) == links.j'\')
    end
    if through then iterate
    kept = kept + 1
    found.kept = found.i
  end
  found.0 = kept
end
/* dir exits 1 with "File Not Found" of a tree with no file in it: no fault;
   any other exit (a crash, as Wine's dir crashes in a loop of links) leaves
   no listing to trust, and nothing is stamped. */
if listed \= 0 & \(listed = 1 & found.0 = 0) then do
  say 'stamp_tree.rexx: dir could not list' directory '(it exited' listed'): nothing was stamped.'
  exit 1
end
problems.0 = 0
do i = 1 to listed.0
  if not_found_line(listed.i) | listed.i = '' then iterate
  n = problems.0 + 1
  problems.n = listed.i
  problems.0 = n
end
signal stamp

/* Whether each of dir's error lines is none, or says that no file was found. */
not_found: procedure expose listed.
  do i = 1 to listed.0
    if \not_found_line(listed.i) & listed.i \= '' then return 0
  end
  return 1

not_found_line: procedure
  parse arg line
  return translate(strip(strip(line), 't', '.')) = 'FILE NOT FOUND'

/* The whole name as the file system knows it: in the \\?\ namespace, where
   Windows keeps a trailing blank or dot that it strips from a plain name
   (which would open another file, or none). */
whole: procedure expose windows
  parse arg name
  if \windows then return name
  if left(name, 2) == '\\' then return '\\?\UNC\'substr(name, 3)
  if substr(name, 2, 2) == ':\' then return '\\?\'name
  return name

incorrect:
say 'Incorrect date or time: whole numbers in range, please'
say '(day 1-31, month 1-12, year 1940-1999, hour 0-23, minute and second 0-59).'
exit 40

/* A name as find wrote it, each % and its two hex digits the byte they name. */
unescaped: procedure
  parse arg name
  plain = ''
  at = pos('%', name)
  do while at > 0
    plain = plain || left(name, at - 1) || x2c(substr(name, at + 1, 2))
    name = substr(name, at + 3)
    at = pos('%', name)
  end
  return plain || name
