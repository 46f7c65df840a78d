/* A zone the program sets and then removes: the next stamp is in the zone in
   force at that call, whether or not the host read the zone in between, and
   whatever stamps came before.
   ooRexx removes TZ with .nil; Regina cannot remove it and sets it empty,
   which the C library reads as UTC.  Argument: a scratch directory. */
parse arg scratch
parse version version
call RxFuncAdd 'ZylLoadFuncs', 'ZYLUTIL', 'ZylLoadFuncs'
call ZylLoadFuncs

ooRexx = pos('ooRexx', version) > 0
reference = scratch'/reference.txt'

/* Case 3, first since it needs a program whose stamps so far were all made
   with TZ unset: a stamp, then TZ set and the clock and a file's stamp read
   in it, then TZ removed and a stamp, which must be in the zone now in
   force, not in the one TZ named. */
file.3 = scratch'/set-read-removed.txt'
call lineout file.3, 'x'
call stream file.3, 'c', 'close'
call RemoveTz
call expect 'stamp before TZ is set', ZylSetFileTimestamp(file.3, 15, 6, 1999, 11, 0, 0), '0'
call value 'TZ', 'Asia/Tokyo', 'ENVIRONMENT'
now = time()
today = date()
seen = stream(file.3, 'c', 'query timestamp')
call RemoveTz
call expect 'stamp after TZ was set and removed', ZylSetFileTimestamp(file.3, 15, 6, 1999, 12, 0, 0), '0'
call expect 'the zone in force after TZ was set, read and removed', stream(file.3, 'c', 'query timestamp'), Reference('12:00:00')

/* Case 1 stamps right after TZ is removed; case 2 first has the host read
   the time and a file's stamp, which makes the C library read the zone. */
do case = 1 to 2
  file.case = scratch'/removed-'case'.txt'
  call lineout file.case, 'x'
  call stream file.case, 'c', 'close'
  call value 'TZ', 'XXX-14', 'ENVIRONMENT'   /* far from any system's zone */
  call expect 'stamp with TZ set, case' case, ZylSetFileTimestamp(file.case, 15, 6, 1999, 12, 0, 0), '0'
  call RemoveTz
  if case = 2 then do
    now = time()
    seen = stream(file.case, 'c', 'query timestamp')
  end
  call expect 'stamp with TZ removed, case' case, ZylSetFileTimestamp(file.case, 15, 6, 1999, 12, 0, 0), '0'
end

wanted = Reference('12:00:00')
call expect 'the zone in force, nothing in between', stream(file.1, 'c', 'query timestamp'), wanted
call expect 'the zone in force, the zone read in between', stream(file.2, 'c', 'query timestamp'), wanted
call ZylDropFuncs
exit 0

RemoveTz:
  if ooRexx then call value 'TZ', .nil, 'ENVIRONMENT'
  else call value 'TZ', '', 'ENVIRONMENT'
  return

/* A time on 15 June 1999 as touch stamps it in the zone now in force, read
   back as the host reads a stamp. */
Reference: procedure expose reference
  address system 'touch -d "1999-06-15' arg(1)'" "'reference'"'
  call expect 'touch made the reference', rc, 0
  return stream(reference, 'c', 'query timestamp')
