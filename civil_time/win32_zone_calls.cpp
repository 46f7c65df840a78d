#include "civil_time/win32_zone_calls.h"

#include <windows.h>

#include <cstring>
#include <ctime>

namespace win32_zone {

static_assert(sizeof(TIME_ZONE_INFORMATION) <= sizeof(ZoneRules::bytes),
              "ZoneRules holds a TIME_ZONE_INFORMATION");
static_assert(sizeof(SYSTEMTIME) == sizeof(SystemTime), "SystemTime is SYSTEMTIME's layout");

namespace {

const TIME_ZONE_INFORMATION *InfoOf(const ZoneRules &rules) {
  return reinterpret_cast<const TIME_ZONE_INFORMATION *>(rules.bytes);
}
TIME_ZONE_INFORMATION *InfoOf(ZoneRules *rules) {
  return reinterpret_cast<TIME_ZONE_INFORMATION *>(rules->bytes);
}

}  // namespace

bool FieldsOfTicks(std::uint64_t ticks, SystemTime *out) {
  const FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME fields;
  if (!FileTimeToSystemTime(&time, &fields)) return false;
  std::memcpy(out, &fields, sizeof fields);
  return true;
}

bool RulesForYear(std::uint16_t year, ZoneRules *out) {
  return GetTimeZoneInformationForYear(year, nullptr, InfoOf(out)) != 0;
}

bool RulesNow(ZoneRules *out) {
  return GetTimeZoneInformation(InfoOf(out)) != TIME_ZONE_ID_INVALID;
}

bool LocalOfUtc(const ZoneRules &rules, const SystemTime &utc, SystemTime *out) {
  SYSTEMTIME in, local;
  std::memcpy(&in, &utc, sizeof in);
  if (!SystemTimeToTzSpecificLocalTime(InfoOf(rules), &in, &local)) return false;
  std::memcpy(out, &local, sizeof local);
  return true;
}

namespace {

HMODULE ModuleOf(const void *address) {
  HMODULE module = nullptr;
  return GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCSTR>(address), &module)
             ? module
             : nullptr;
}

// The module that called into the library: above the library's own frames
// on this thread's stack, the first return address of another module's.
// (Where the library is linked into a program, as in its unit tests, that
// is the thread's start, in the system's own DLLs, which import no C
// runtime: the program's clock is then taken for the system's.)
HMODULE CallingModule() {
  const HMODULE self = ModuleOf(reinterpret_cast<const void *>(&CallingModule));
  void *frames[64];
  const USHORT count = RtlCaptureStackBackTrace(0, 64, frames, nullptr);
  for (USHORT i = 0; i < count; ++i) {
    const HMODULE module = ModuleOf(frames[i]);
    if (module != nullptr && module != self) return module;
  }
  return nullptr;
}

bool Named(HMODULE module, const char *name) {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(module, path, sizeof path);
  if (length == 0 || length >= sizeof path) return false;
  const char *base = std::strrchr(path, '\\');
  return lstrcmpiA(base != nullptr ? base + 1 : path, name) == 0;
}

// The C runtime the module imports: the Universal one (ucrtbase.dll, which
// a module reaches through its api-ms-win-crt-* sets), else msvcrt.dll;
// none where it imports neither (the system's own DLLs, and a host linked
// with its runtime inside, which no other module can call).
const char *RuntimeOf(HMODULE module) {
  const auto *base = reinterpret_cast<const unsigned char *>(module);
  const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
  if (module == nullptr || dos->e_magic != IMAGE_DOS_SIGNATURE) return nullptr;
  const auto *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY &imports =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (imports.VirtualAddress == 0) return nullptr;
  const char *runtime = nullptr;
  for (const auto *entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR *>(
           base + imports.VirtualAddress);
       entry->Name != 0; ++entry) {
    const char *name = reinterpret_cast<const char *>(base + entry->Name);
    if (lstrcmpiA(name, "ucrtbase.dll") == 0 || _strnicmp(name, "api-ms-win-crt-", 15) == 0) {
      return "ucrtbase.dll";
    }
    if (lstrcmpiA(name, "msvcrt.dll") == 0) runtime = "msvcrt.dll";
  }
  return runtime;
}

}  // namespace

LocalTimeCall HostCRuntimeClock() {
  const HMODULE host = CallingModule();
  if (host != nullptr && (Named(host, "rexx.dll") || Named(host, "rexxapi.dll"))) return nullptr;
  const char *name = RuntimeOf(host);
  const HMODULE runtime = name != nullptr ? GetModuleHandleA(name) : nullptr;
  if (runtime == nullptr) return nullptr;
  return reinterpret_cast<LocalTimeCall>(
      reinterpret_cast<void (*)()>(GetProcAddress(runtime, "_localtime64_s")));
}

}  // namespace win32_zone
