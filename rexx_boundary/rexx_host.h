// The host's function-registration interface.  The module does not link
// against any host: the process that loads it (the REXX interpreter) provides
// these, so the same module serves every SAA host.
#ifndef ZYLUTIL_REXX_HOST_H
#define ZYLUTIL_REXX_HOST_H

#include "rexx_boundary/rexx_boundary.h"

extern "C" {

RexxULong ZYL_APIENTRY RexxRegisterFunctionDll(const char *function_name,
                                               const char *module_name,
                                               const char *entry_name);
RexxULong ZYL_APIENTRY RexxDeregisterFunction(const char *function_name);

}  // extern "C"

#endif  // ZYLUTIL_REXX_HOST_H
