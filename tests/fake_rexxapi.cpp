// A DLL that is named rexxapi.dll, as ooRexx's registration interface is,
// with one REXX function, FakeRexxapiLoaded, that answers "1".  Loaded into
// a Regina process, it must not make the library take that host for
// ooRexx: the host is the module that called the library, not what else is
// loaded.
#include "rexx_boundary/rexx_boundary.h"

extern "C" __declspec(dllexport) RexxULong ZYL_APIENTRY FakeRexxapiLoaded(
    const char * /*called_name*/, RexxULong /*arg_count*/, RXSTRING * /*args*/,
    const char * /*queue_name*/, RXSTRING *result) {
  result->strptr[0] = '1';
  result->strlength = 1;
  return kRexxCallValid;
}
