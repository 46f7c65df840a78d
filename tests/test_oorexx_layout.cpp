// Our declarations of ooRexx's package entry, routine entry and string
// record, against the installed ooRexx's own header: a difference fails the
// build here rather than a user's program.  The header goes into a namespace
// of its own, since it names the string record as ours does; the C headers
// it includes come first, so that they stay outside it.
#include <limits.h>
#include <pthread.h>
#include <stdint.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>

namespace installed {
#include <oorexxapi.h>
}  // namespace installed

#include <gtest/gtest.h>

#include "package/oorexx_package.h"

namespace {

#define ZYL_SAME_FIELD(ours, theirs, our_field, their_field)                         \
  static_assert(offsetof(ours, our_field) == offsetof(installed::theirs, their_field), \
                #our_field " lies where ooRexx's " #their_field " does");            \
  static_assert(sizeof(ours::our_field) == sizeof(installed::theirs::their_field),   \
                #our_field " is as wide as ooRexx's " #their_field)

static_assert(sizeof(OoRexxPackageEntry) == sizeof(installed::RexxPackageEntry));
ZYL_SAME_FIELD(OoRexxPackageEntry, RexxPackageEntry, size, size);
ZYL_SAME_FIELD(OoRexxPackageEntry, RexxPackageEntry, interface_version, apiVersion);
ZYL_SAME_FIELD(OoRexxPackageEntry, RexxPackageEntry, required_interpreter, requiredVersion);
ZYL_SAME_FIELD(OoRexxPackageEntry, RexxPackageEntry, package_name, packageName);
ZYL_SAME_FIELD(OoRexxPackageEntry, RexxPackageEntry, package_version, packageVersion);
ZYL_SAME_FIELD(OoRexxPackageEntry, RexxPackageEntry, loader, loader);
ZYL_SAME_FIELD(OoRexxPackageEntry, RexxPackageEntry, unloader, unloader);
ZYL_SAME_FIELD(OoRexxPackageEntry, RexxPackageEntry, routines, routines);
ZYL_SAME_FIELD(OoRexxPackageEntry, RexxPackageEntry, methods, methods);

static_assert(sizeof(OoRexxRoutineEntry) == sizeof(installed::RexxRoutineEntry));
ZYL_SAME_FIELD(OoRexxRoutineEntry, RexxRoutineEntry, style, style);
ZYL_SAME_FIELD(OoRexxRoutineEntry, RexxRoutineEntry, reserved1, reserved1);
ZYL_SAME_FIELD(OoRexxRoutineEntry, RexxRoutineEntry, name, name);
ZYL_SAME_FIELD(OoRexxRoutineEntry, RexxRoutineEntry, entry_point, entryPoint);
ZYL_SAME_FIELD(OoRexxRoutineEntry, RexxRoutineEntry, reserved2, reserved2);
ZYL_SAME_FIELD(OoRexxRoutineEntry, RexxRoutineEntry, reserved3, reserved3);

// The string record a classic routine is called with.
static_assert(sizeof(RXSTRING) == sizeof(installed::RXSTRING));
ZYL_SAME_FIELD(RXSTRING, RXSTRING, strlength, strlength);
ZYL_SAME_FIELD(RXSTRING, RXSTRING, strptr, strptr);
static_assert(sizeof(RXSTRING) == sizeof(installed::CONSTRXSTRING));
static_assert(sizeof(RexxULong) == sizeof(size_t), "a classic routine's count and answer");

static_assert(kOoRexxClassicRoutine == ROUTINE_CLASSIC_STYLE);
static_assert(kOoRexxPackageInterface == REXX_PACKAGE_API_NO);

// The module's own entry, read through ooRexx's declarations.
TEST(OoRexxLayout, ThePackageEntryReadsAsOoRexxReadsIt) {
  const auto *package = reinterpret_cast<const installed::RexxPackageEntry *>(RexxGetPackage());
  EXPECT_EQ(package->size, static_cast<int>(sizeof(installed::RexxPackageEntry)));
  EXPECT_EQ(package->apiVersion, REXX_PACKAGE_API_NO);
  EXPECT_LE(package->requiredVersion, REXX_CURRENT_INTERPRETER_VERSION);
  EXPECT_STREQ(package->packageName, "ZYLUTIL");
  int routines = 0;
  for (const installed::RexxRoutineEntry *entry = package->routines; entry->style != 0; ++entry) {
    EXPECT_EQ(entry->style, ROUTINE_CLASSIC_STYLE) << entry->name;
    EXPECT_NE(entry->entryPoint, nullptr) << entry->name;
    ++routines;
  }
  EXPECT_EQ(routines, 4);
}

}  // namespace
