#include "package/package.h"

#include "rexx_boundary/rexx_host.h"

RexxULong ZYL_APIENTRY ZylVer(const char * /*called_name*/, RexxULong /*arg_count*/,
                              RXSTRING * /*args*/, const char * /*queue_name*/,
                              RXSTRING *result) {
  SetResultText(result, kVersionText, sizeof kVersionText - 1);
  return kRexxCallValid;
}

RexxULong ZYL_APIENTRY ZylLoadFuncs(const char * /*called_name*/, RexxULong /*arg_count*/,
                                    RXSTRING * /*args*/, const char * /*queue_name*/,
                                    RXSTRING *result) {
  // Without the host's interface there is nothing to register with.
  if (RexxRegisterFunctionDllCall *const register_function = HostRegisterFunctionDll()) {
    for (const char *name : FunctionNameTable) register_function(name, kModuleName, name);
  }
  SetResultText(result, "", 0);
  return kRexxCallValid;
}

RexxULong ZYL_APIENTRY ZylDropFuncs(const char * /*called_name*/, RexxULong arg_count,
                                    RXSTRING * /*args*/, const char * /*queue_name*/,
                                    RXSTRING *result) {
  if (arg_count != 0) return kRexxCallIncorrect;
  // The length alone makes the result empty; the buffer is not written.
  result->strlength = 0;
  if (RexxDeregisterFunctionCall *const deregister = HostDeregisterFunction()) {
    for (const char *name : FunctionNameTable) deregister(name);
  }
  return kRexxCallValid;
}
