/* sweep_zone_changes.rexx FILE: finds, by this host's own clock, each
   change of its offset from UTC from 1980 to 1999 (DATE() and TIME() of a
   moment, which a host reads by its clock), and stamps FILE with the local
   times at each change's edges: the last before it and the first after,
   and the first and last a change to summer time skips or a change back
   shows twice.  Each stamp must answer 0 and read back by the same clock
   (STREAM's QUERY TIMESTAMP) as the time given, or, for a time the clock
   skips, answer 1 and leave the file as it was.  The first and last times
   of the years are stamped too (refused where a change skips them), so a
   zone whose offset never changed is checked all the same.  Says one line: the counts, then each failure.
   Exits 0 when every stamp held. */
parse arg file
call RxFuncAdd 'ZylSetFileTimestamp', 'ZYLUTIL', 'ZylSetFileTimestamp'
numeric digits 15
epoch = date('B', '19700101', 'S')
floor = 315532800    /* 1980-01-01 00:00:00 UTC */
ceiling = 946684800  /* 2000-01-01 00:00:00 UTC */
changes = 0
stamped = 0
refused = 0
failures = ''
gaps = ''
/* A day and a half past each end: an offset reaches no further. */
step = 21600
moment = floor - 129600
before = offset(moment)
do while moment < ceiling + 129600
  next = moment + step
  after = offset(next)
  if after \= before then do
    lo = moment
    hi = next
    do while hi - lo > 1
      middle = (lo + hi) % 2
      if offset(middle) = before then lo = middle
      else hi = middle
    end
    call change hi, before, offset(hi)
  end
  moment = next
  before = after
end
/* 1980-01-01 00:00:00 and 1999-12-31 23:59:58, as local times. */
do local = 315532800 to 946684798 by 946684798 - 315532800
  valid = 1
  do i = 1 to words(gaps) by 2
    if local >= word(gaps, i) & local < word(gaps, i + 1) then valid = 0
  end
  call stamp local, valid
end
say changes 'changes,' stamped 'times stamped,' refused 'refused as skipped'failures
exit failures \== ''

/* The clock's offset at a moment, in seconds. */
offset: procedure expose epoch
  arg moment
  return (date('B', moment, 'T') - epoch) * 86400 + time('S', moment, 'T') - moment

/* A change at the moment `at` from offset `from` to `to`: its edges, as
   local times in seconds since 1970, taken to the even second below, as a
   stamp takes them. */
change: procedure expose file changes stamped refused failures epoch gaps
  parse arg at, from, to
  changes = changes + 1
  edge = at + from
  call stamp even(edge - 1), 1  /* the last time before it */
  call stamp even(at + to), 1   /* the first after it */
  if to > from then do
    /* Skipped: from at + from up to at + to. */
    gaps = gaps edge (at + to)
    call stamp even(edge), 0
    call stamp even(at + to - 1), 0
  end
  else do
    /* Shown twice: from at + to up to at + from. */
    call stamp even(at + to - 1), 1
    call stamp even(edge), 1
  end
  return

even: return arg(1) - arg(1) // 2

/* Stamps the local time `local` (seconds since 1970) where it is in the
   years a stamp takes; `valid` tells whether the clock shows it. */
stamp: procedure expose file changes stamped refused failures epoch
  parse arg local, valid
  day = local % 86400
  of_day = local // 86400
  civil = date('S', epoch + day, 'B')
  year = left(civil, 4)
  if year < 1980 | year > 1999 then return
  month = substr(civil, 5, 2) + 0
  dd = right(civil, 2) + 0
  hh = of_day % 3600
  mm = of_day // 3600 % 60
  ss = of_day // 60
  given = left(civil, 4)'-'substr(civil, 5, 2)'-'right(civil, 2) ,
          right(hh, 2, 0)':'right(mm, 2, 0)':'right(ss, 2, 0)
  was = stream(file, 'c', 'query timestamp')
  answer = ZylSetFileTimestamp(file, dd, month, year, hh, mm, ss)
  now = stream(file, 'c', 'query timestamp')
  if valid then do
    stamped = stamped + 1
    if answer \== 0 | now \== given then
      failures = failures';' given 'answered' answer', shows' now
  end
  else do
    refused = refused + 1
    if answer \== 1 | now \== was then
      failures = failures';' given '(skipped) answered' answer', shows' now 'after' was
  end
  return
