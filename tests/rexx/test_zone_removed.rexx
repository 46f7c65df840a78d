/* A zone the program sets and then removes: the next stamp is in the zone in
   force at that call, whether or not the host read the zone in between.
   ooRexx removes TZ with .nil; Regina cannot remove it and sets it empty,
   which the C library reads as UTC.  Argument: a scratch directory. */
parse arg scratch
parse version version
call RxFuncAdd 'ZylLoadFuncs', 'ZYLUTIL', 'ZylLoadFuncs'
call ZylLoadFuncs

/* Case 1 stamps right after TZ is removed; case 2 first has the host read
   the time and a file's stamp, which makes the C library read the zone. */
do case = 1 to 2
  file.case = scratch'/removed-'case'.txt'
  call lineout file.case, 'x'
  call stream file.case, 'c', 'close'
  call value 'TZ', 'XXX-14', 'ENVIRONMENT'   /* far from any system's zone */
  call expect 'stamp with TZ set, case' case, ZylSetFileTimestamp(file.case, 15, 6, 1999, 12, 0, 0), '0'
  if pos('ooRexx', version) > 0 then call value 'TZ', .nil, 'ENVIRONMENT'
  else call value 'TZ', '', 'ENVIRONMENT'
  if case = 2 then do
    now = time()
    seen = stream(file.case, 'c', 'query timestamp')
  end
  call expect 'stamp with TZ removed, case' case, ZylSetFileTimestamp(file.case, 15, 6, 1999, 12, 0, 0), '0'
end

/* The same local time, stamped by touch in the zone now in force. */
reference = scratch'/reference.txt'
address system 'touch -d "1999-06-15 12:00:00" "'reference'"'
call expect 'touch made the reference', rc, 0
wanted = stream(reference, 'c', 'query timestamp')
call expect 'the zone in force, nothing in between', stream(file.1, 'c', 'query timestamp'), wanted
call expect 'the zone in force, the zone read in between', stream(file.2, 'c', 'query timestamp'), wanted
call ZylDropFuncs
exit 0
