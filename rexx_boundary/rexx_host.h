// The host's function-registration interface.  The module does not link
// against any host: the process that loads it (the REXX interpreter) provides
// these, so the same module serves every SAA host.  They are weak: a program
// that loads the module where the host's are not visible (a host library
// loaded with RTLD_LOCAL, or no host at all) still loads it, and finds them
// null.
#ifndef ZYLUTIL_REXX_HOST_H
#define ZYLUTIL_REXX_HOST_H

#include "rexx_boundary/rexx_boundary.h"

extern "C" {

__attribute__((weak)) RexxULong ZYL_APIENTRY RexxRegisterFunctionDll(
    const char *function_name, const char *module_name, const char *entry_name);
__attribute__((weak)) RexxULong ZYL_APIENTRY RexxDeregisterFunction(const char *function_name);

}  // extern "C"

#endif  // ZYLUTIL_REXX_HOST_H
