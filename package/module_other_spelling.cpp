// Nothing: this library is only a name.  ooRexx opens the module as
// "libZYLUTIL.so", and the system loader's cache knows a library by its
// SONAME alone, so a link by that spelling is found only in the directories
// the loader searches itself (/usr/lib), never in /usr/local/lib.  A library
// whose SONAME is that spelling, and which needs the module, is in the cache
// under it; loading it loads the module, once, whichever name came first.
