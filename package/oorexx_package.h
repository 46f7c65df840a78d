// The package entry ooRexx asks a library for when a program loads it with
// `::requires 'ZYLUTIL' LIBRARY`: the four functions as routines in ooRexx's
// classic style, each the same entry point that RxFuncAdd reaches.  Constant,
// like every other table of the library: nothing is done at load.
#ifndef ZYLUTIL_PACKAGE_OOREXX_PACKAGE_H
#define ZYLUTIL_PACKAGE_OOREXX_PACKAGE_H

#include "rexx_boundary/oorexx_layout.h"

extern "C" ZYL_ENTRY const OoRexxPackageEntry *RexxGetPackage();

#endif  // ZYLUTIL_PACKAGE_OOREXX_PACKAGE_H
