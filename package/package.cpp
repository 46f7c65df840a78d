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
  if (RexxRegisterFunctionDll != nullptr) {
    for (const char *name : FunctionNameTable) {
      RexxRegisterFunctionDll(name, kModuleName, name);
    }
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
  if (RexxDeregisterFunction != nullptr) {
    for (const char *name : FunctionNameTable) RexxDeregisterFunction(name);
  }
  return kRexxCallValid;
}
