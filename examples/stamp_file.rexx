/* Stamps a file with one date and time through the ZYLUTIL package.
   Usage: regina ./stamp_file.rexx [file [day month year hour minute second]]
          rexx ./stamp_file.rexx ...      (ooRexx)
          regina stamp_file.rexx ...      (Windows)
   (regina on Linux looks a bare program name up on PATH: give the ./.)
   Without a file it stamps a scratch file of its own, in a directory of
   its own that it makes in TMPDIR (on Windows, TEMP), and removes both
   after; without a moment it
   uses 15 June 1999, 14:30:59.  Exits 0 when stamped, 1 when the system
   refused, 2 when the package cannot be loaded, 40 for an incorrect call. */
/* Regina would otherwise run a function it cannot find as a shell command;
   ooRexx ignores the option. */
options NOEXT_COMMANDS_AS_FUNCS
/* The host hands over its arguments as one text.  The six numbers are its
   last six words; the file is all before them, blanks and all, as a shell
   user quotes it ("my file.txt"). */
parse arg arguments
n = words(arguments)
if n >= 7 then do
  file = left(arguments, wordindex(arguments, n - 5) - 2)
  parse value subword(arguments, n - 5) with day month year hour minute second
end
else do
  file = arguments
  parse value '15 6 1999 14 30 59' with day month year hour minute second
end

/* 0, or Regina's 10 for a name registered already: loaded.  docs/hosts.md
   ("The load check") says why this is the check that holds under both hosts. */
added = RxFuncAdd('ZylLoadFuncs', 'ZYLUTIL', 'ZylLoadFuncs')
if wordpos(added, '0 10') = 0 then signal not_loaded
call ZylLoadFuncs
say 'ZYLUTIL' ZylVer() 'loaded'

/* Regina says WIN64 or WIN32 on Windows, ooRexx WindowsNT. */
parse source system .
windows = (left(system, 3) = 'WIN') | (system = 'WindowsNT')
scratch = (file = '')
if scratch then do
  /* The scratch file goes in a directory that the example makes itself and
     that only its owner may enter, never at a name of its own choosing in
     a directory others may write to, where a link someone planted at that
     name would be followed and another file written and stamped. */
  if windows then do
    directory = value('TEMP', , 'ENVIRONMENT')
    if directory = '' then directory = value('TMP', , 'ENVIRONMENT')
    if directory = '' then directory = '.'
    separator = '\'
    /* No Windows name holds a ", which would end the name in cmd's quotes. */
    if pos('"', directory) > 0 then do
      say 'TEMP names no directory:' directory
      exit 2
    end
    /* mkdir refuses a name that is taken: what it makes is the example's. */
    made = ''
    do try = 1 to 20 while made = ''
      name = directory'\zylutil-example-'random(0, 99999)random(0, 99999)
      call value 'ZYL_EXAMPLE_DIR', name, 'ENVIRONMENT'
      address system 'mkdir "%ZYL_EXAMPLE_DIR%" 2>nul'
      if rc = 0 then made = name
    end
  end
  else do
    separator = '/'
    /* mktemp makes it, mode 0700, at a name nobody could guess; TMPDIR
       reaches it through the environment, never inside the command. */
    address system 'mktemp -d "${TMPDIR:-/tmp}/zylutil-example-XXXXXX"',
      with output stem made. error stem unmade.
    if rc = 0 & made.0 = 1 then made = made.1
    else made = ''
  end
  if made = '' then do
    say 'No directory of its own could be made for the scratch file in TMPDIR (TEMP on Windows).'
    exit 2
  end
  call value 'ZYL_EXAMPLE_DIR', made, 'ENVIRONMENT'
  file = made || separator'scratch.txt'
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

/* The directory reaches the shell through the environment, never inside
   the command, so that no TMPDIR can change what the command does. */
if scratch then do
  if windows then address system 'rmdir /s /q "%ZYL_EXAMPLE_DIR%"'
  else address system 'rm -rf -- "$ZYL_EXAMPLE_DIR"'
end
call ZylDropFuncs
exit answer

timestamp_of: procedure
  parse arg file
  stamp = stream(file, 'c', 'query timestamp')
  if stamp = '' then return '(no such file)'
  return stamp

not_loaded:
parse version version
if pos('ooRexx', version) > 0 then host = 'rexx'
else host = 'regina'
say 'The ZYLUTIL package cannot be loaded (RxFuncAdd answered' added').'
parse source system .
if (left(system, 3) = 'WIN') | (system = 'WindowsNT') then do
  say 'Put ZYLUTIL.DLL beside' host'.exe, or in a directory on PATH: the one in'
  say "the zip's x64\ for a 64-bit" host'.exe, the one in x86\ for a 32-bit one.'
end
else if added = 60 then
  say "This is Regina's static rexx, which loads no packages: run regina instead."
else do
  say 'From a build tree:  LD_LIBRARY_PATH=BUILD_DIR' host './stamp_file.rexx ...'
  say 'Installed:          sudo dpkg -i zylutil_*.deb, or cmake --install BUILD_DIR'
end
exit 2

incorrect:
say 'Incorrect call: the date and time must be whole numbers in range'
say '(day 1-31, month 1-12, year 1940-1999, hour 0-23, minute and second 0-59).'
exit 40
