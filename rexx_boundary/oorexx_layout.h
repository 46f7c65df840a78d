// ooRexx's own way into a native library: a program that says
// `::requires 'ZYLUTIL' LIBRARY` makes the interpreter load the module, call
// its exported RexxGetPackage and take the routines its package entry lists,
// all inside the program's process.  Declared here as ooRexx 5 lays them out
// (tests/test_oorexx_layout.cpp checks each size and offset against an
// installed ooRexx's own header), with the routine's entry point typed as the
// external-function call form so that a constant table can name it.
#ifndef ZYLUTIL_REXX_BOUNDARY_OOREXX_LAYOUT_H
#define ZYLUTIL_REXX_BOUNDARY_OOREXX_LAYOUT_H

#include "rexx_boundary/rexx_boundary.h"

extern "C" {

// A routine in ooRexx's classic style takes the external-function call form.
constexpr int kOoRexxClassicRoutine = 2;
// The version of the package interface the entry is laid out for.
constexpr int kOoRexxPackageInterface = 20081030;

struct OoRexxRoutineEntry {
  int style;  // kOoRexxClassicRoutine; 0 ends the table
  int reserved1;
  const char *name;  // matched without regard to case
  RexxFunctionHandler *entry_point;
  int reserved2;
  int reserved3;
};

struct OoRexxPackageEntry {
  int size;  // of this record
  int interface_version;
  int required_interpreter;  // 0: any
  const char *package_name;
  const char *package_version;
  void (*loader)(void *thread_context);
  void (*unloader)(void *thread_context);
  const OoRexxRoutineEntry *routines;
  const void *methods;
};

}  // extern "C"

#endif  // ZYLUTIL_REXX_BOUNDARY_OOREXX_LAYOUT_H
