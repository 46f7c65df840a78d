
/* Appended to every test script by the runner. */

/* Reports one check as "ok" or "not ok" for the runner to count. */
expect: procedure
parse arg name, actual, wanted
if actual == wanted then say 'ok' name
else say 'not ok' name '- got "'actual'", wanted "'wanted'"'
return

/* The value of an expression in the caller's variables, or "error N" when
   evaluating it raises a syntax condition with error number N.  Not a
   procedure, so that the expression sees the caller's variables. */
try:
signal on syntax name try.failed
interpret 'try.value =' arg(1)
return try.value
try.failed:
return 'error' rc

/* What a new ooRexx program, started by this one, says when it runs the
   one-line `program`: it sees what the rxapi daemon holds, and none of the
   routines this program has loaded. */
Query: procedure
parse arg program
address system 'rexx -e' "'"program"'" with output stem answer.
return answer.1
