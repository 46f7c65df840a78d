// The host's registration interface on Windows, found when it is called, in
// the modules that hold it: Regina's regina.dll, ooRexx's rexxapi.dll, and
// the program itself (a regina.exe linked whole).  A module of the process
// that is no host's (another package's DLL) is never asked, whatever it
// exports.  Only <windows.h> is read here: its names would clash with the
// OS/2 ones.
#include <windows.h>

#include "rexx_boundary/rexx_host.h"

namespace {

// A 32-bit host built with the Microsoft tools exports its __stdcall
// functions by name alone; mingw's export, by default, with the size of
// their arguments after an @.
template <class Call>
Call *FindInHost(const char *name, const char *decorated) {
  const HMODULE modules[] = {GetModuleHandleA("regina.dll"), GetModuleHandleA("rexxapi.dll"),
                             GetModuleHandleA(nullptr)};
  for (const HMODULE module : modules) {
    if (module == nullptr) continue;
    const char *const spellings[] = {name, decorated};
    for (const char *spelling : spellings) {
      if (FARPROC found = GetProcAddress(module, spelling)) {
        return reinterpret_cast<Call *>(reinterpret_cast<void (*)()>(found));
      }
    }
  }
  return nullptr;
}

}  // namespace

RexxRegisterFunctionDllCall *HostRegisterFunctionDll() {
  return FindInHost<RexxRegisterFunctionDllCall>("RexxRegisterFunctionDll",
                                                    "RexxRegisterFunctionDll@12");
}

RexxDeregisterFunctionCall *HostDeregisterFunction() {
  return FindInHost<RexxDeregisterFunctionCall>("RexxDeregisterFunction",
                                                   "RexxDeregisterFunction@4");
}
