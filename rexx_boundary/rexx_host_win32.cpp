// The host's registration interface on Windows, found when it is called: the
// first module of the process that exports it.  Regina exports it from
// regina.dll (or from a regina.exe linked whole), ooRexx from rexxapi.dll;
// looking in every loaded module finds either without naming them.  Only
// <windows.h> is read here: its names would clash with the OS/2 ones.
// EnumProcessModules as kernel32 exports it (K32...), with no psapi.dll.
#define PSAPI_VERSION 2
#include <windows.h>
#include <psapi.h>

#include "rexx_boundary/rexx_host.h"

namespace {

// A 32-bit host built with the Microsoft tools exports its __stdcall
// functions by name alone; mingw's export, by default, with the size of
// their arguments after an @.
template <class Call>
Call *FindInProcess(const char *name, const char *decorated) {
  // Enough for any REXX host; a process with more modules is searched in its
  // first ones, which hold the program and the libraries it was linked with.
  HMODULE modules[512];
  DWORD needed = 0;
  if (!K32EnumProcessModules(GetCurrentProcess(), modules, sizeof modules, &needed)) {
    return nullptr;
  }
  const DWORD count = needed / sizeof modules[0] < sizeof modules / sizeof modules[0]
                          ? needed / sizeof modules[0]
                          : sizeof modules / sizeof modules[0];
  for (DWORD i = 0; i < count; ++i) {
    const char *const spellings[] = {name, decorated};
    for (const char *spelling : spellings) {
      if (FARPROC found = GetProcAddress(modules[i], spelling)) {
        return reinterpret_cast<Call *>(reinterpret_cast<void (*)()>(found));
      }
    }
  }
  return nullptr;
}

}  // namespace

RexxRegisterFunctionDllCall *HostRegisterFunctionDll() {
  return FindInProcess<RexxRegisterFunctionDllCall>("RexxRegisterFunctionDll",
                                                    "RexxRegisterFunctionDll@12");
}

RexxDeregisterFunctionCall *HostDeregisterFunction() {
  return FindInProcess<RexxDeregisterFunctionCall>("RexxDeregisterFunction",
                                                   "RexxDeregisterFunction@4");
}
