// The host's function-registration interface.  The module does not link
// against any host: the process that loads it (the REXX interpreter) provides
// these, so the same module serves every SAA host.  A program that loads the
// module where the host's are not to be found (a host library loaded with
// RTLD_LOCAL, or no host at all) still loads it, and finds them null.
#ifndef ZYLUTIL_REXX_HOST_H
#define ZYLUTIL_REXX_HOST_H

#include "rexx_boundary/rexx_boundary.h"

extern "C" {

typedef RexxULong ZYL_APIENTRY RexxRegisterFunctionDllCall(const char *function_name,
                                                           const char *module_name,
                                                           const char *entry_name);
typedef RexxULong ZYL_APIENTRY RexxDeregisterFunctionCall(const char *function_name);

#if !defined(_WIN32)
// Weak: the loader leaves them null where the process has none.
__attribute__((weak)) RexxRegisterFunctionDllCall RexxRegisterFunctionDll;
__attribute__((weak)) RexxDeregisterFunctionCall RexxDeregisterFunction;
#endif

}  // extern "C"

#if defined(_WIN32)
// A DLL has no weak imports, and each host exports the interface from a
// module of its own (rexxapi.dll, regina.dll, or the program itself): each
// call looks for it among the modules the process has loaded
// (rexx_boundary/rexx_host_win32.cpp).
RexxRegisterFunctionDllCall *HostRegisterFunctionDll();
RexxDeregisterFunctionCall *HostDeregisterFunction();
#else
inline RexxRegisterFunctionDllCall *HostRegisterFunctionDll() { return RexxRegisterFunctionDll; }
inline RexxDeregisterFunctionCall *HostDeregisterFunction() { return RexxDeregisterFunction; }
#endif

#endif  // ZYLUTIL_REXX_HOST_H
