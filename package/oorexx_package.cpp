#include "package/oorexx_package.h"

#include "package/package.h"
#include "timestamp/set_file_timestamp.h"

namespace {

constexpr OoRexxRoutineEntry Routine(const char *name, RexxFunctionHandler *entry) {
  return OoRexxRoutineEntry{kOoRexxClassicRoutine, 0, name, entry, 0, 0};
}

// The entry points RxFuncAdd reaches, under the names of FunctionNameTable,
// in its order.
constexpr OoRexxRoutineEntry kRoutines[] = {
    Routine(FunctionNameTable[0], ZylVer),
    Routine(FunctionNameTable[1], ZylLoadFuncs),
    Routine(FunctionNameTable[2], ZylDropFuncs),
    Routine(FunctionNameTable[3], ZylSetFileTimestamp),
    OoRexxRoutineEntry{0, 0, nullptr, nullptr, 0, 0},
};
static_assert(sizeof kRoutines / sizeof kRoutines[0] ==
                  sizeof FunctionNameTable / sizeof FunctionNameTable[0] + 1,
              "one routine for each function, and the end of the table");

constexpr OoRexxPackageEntry kPackage = {
    sizeof(OoRexxPackageEntry), kOoRexxPackageInterface, 0, kModuleName, kVersionText,
    nullptr,                    nullptr,                 kRoutines, nullptr,
};

}  // namespace

const OoRexxPackageEntry *RexxGetPackage() { return &kPackage; }
