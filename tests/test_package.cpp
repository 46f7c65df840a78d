#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "package/oorexx_package.h"
#include "package/package.h"
#include "tests/recording_host.h"
#include "tests/rexx_args.h"
#include "timestamp/set_file_timestamp.h"

namespace {

// The order matters: call lists are compared as whole vectors, and the routine table is walked
// with the same index.
const char *const kNames[] = {"ZylVer", "ZylLoadFuncs", "ZylDropFuncs", "ZylSetFileTimestamp"};

std::vector<HostCall> Registrations() {
  std::vector<HostCall> calls;
  for (const char *name : kNames) {
    calls.push_back(HostCall{HostCall::kRegister, name, "ZYLUTIL", name});
  }
  return calls;
}

std::vector<HostCall> Deregistrations() {
  std::vector<HostCall> calls;
  for (const char *name : kNames) calls.push_back(HostCall{HostCall::kDeregister, name, "", ""});
  return calls;
}

// Whether the host's refusals are ignored must not change a thing.
class Package : public ::testing::TestWithParam<RexxULong> {
 protected:
  void SetUp() override { ResetHostRecording().answer = GetParam(); }
};

TEST_P(Package, LoadRegistersAllFourInTableOrderWhateverItIsGiven) {
  RexxArgs none{};
  RexxArgs some{"x", std::nullopt, ""};
  for (RexxArgs *args : {&none, &some}) {
    // Each load registers anew, so without a reset here the second round would find eight calls
    // instead of four.
    ResetHostRecording().answer = GetParam();
    ResultBuffer result;
    EXPECT_EQ(ZylLoadFuncs("ZYLLOADFUNCS", args->count(), args->data(), "", &result.rx), 0u);
    EXPECT_EQ(result.rx.strlength, 0u);
    EXPECT_TRUE(result.Terminated());
    EXPECT_EQ(HostRecording().calls, Registrations());
  }
}

TEST_P(Package, DropDeregistersAllFourInTableOrder) {
  RexxArgs none{};
  ResultBuffer result;
  EXPECT_EQ(ZylDropFuncs("ZYLDROPFUNCS", 0, none.data(), "", &result.rx), 0u);
  EXPECT_EQ(result.rx.strlength, 0u);
  EXPECT_EQ(result.bytes[0], '#');  // only the length says "empty"
  EXPECT_EQ(HostRecording().calls, Deregistrations());
}

TEST_P(Package, DropWithAnArgumentIsIncorrectAndDeregistersNothing) {
  const std::optional<std::string> arguments[] = {"1", "", std::nullopt};
  for (const auto &argument : arguments) {
    // The count of 1 alone makes the call incorrect, even where the argument is empty or omitted.
    RexxArgs one{argument};
    ResultBuffer result;
    EXPECT_EQ(ZylDropFuncs("ZYLDROPFUNCS", 1, one.data(), "", &result.rx), 40u);
    EXPECT_TRUE(result.Untouched());
  }
  // No reset happens in the loop, so this covers all three calls at once.
  EXPECT_TRUE(HostRecording().calls.empty());
}

INSTANTIATE_TEST_SUITE_P(HostAnswers, Package, ::testing::Values(0ul, 30ul));

TEST(Version, IsTheSameTextWithOrWithoutArguments) {
  RexxArgs none{};
  RexxArgs two{"a", "b"};
  for (RexxArgs *args : {&none, &two}) {
    ResultBuffer result;
    EXPECT_EQ(ZylVer("ZYLVER", args->count(), args->data(), "", &result.rx), 0u);
    EXPECT_EQ(result.Text(), "1.0.1");
    EXPECT_TRUE(result.Terminated());
  }
}

// The result's length is written whole, every byte of its field: on 64-bit
// Windows ooRexx reads all eight as its size_t, where Regina's ULONG is the
// lower four, so an upper half left as the host had it would be a length of
// gigabytes to ooRexx.
TEST(Version, TheResultLengthIsWrittenWhole) {
  ResultBuffer result;
  std::memset(static_cast<void *>(&result.rx.strlength), 0xFF, sizeof result.rx.strlength);
  RexxArgs none{};
  ASSERT_EQ(ZylVer("ZYLVER", none.count(), none.data(), "", &result.rx), 0u);
  if (sizeof result.rx.strlength == 8) {
    std::uint64_t whole;
    std::memcpy(&whole, &result.rx.strlength, sizeof whole);
    EXPECT_EQ(whole, 5u);
  } else {
    std::uint32_t whole;
    std::memcpy(&whole, &result.rx.strlength, sizeof whole);
    EXPECT_EQ(whole, 5u);
  }
}

// What ooRexx takes from the module for `::requires 'ZYLUTIL' LIBRARY`: the
// four functions, in classic style, at the entry points RxFuncAdd reaches.
TEST(OoRexxPackage, ListsTheFourFunctionsAtTheirEntryPoints) {
  const OoRexxPackageEntry *package = RexxGetPackage();
  ASSERT_NE(package, nullptr);
  EXPECT_EQ(package->size, static_cast<int>(sizeof(OoRexxPackageEntry)));
  EXPECT_EQ(package->interface_version, 20081030);
  EXPECT_EQ(package->required_interpreter, 0);
  EXPECT_STREQ(package->package_name, "ZYLUTIL");
  EXPECT_STREQ(package->package_version, "1.0.1");
  EXPECT_EQ(package->loader, nullptr);
  EXPECT_EQ(package->unloader, nullptr);
  EXPECT_EQ(package->methods, nullptr);
  // Must keep the order of kNames, since i picks both the expected name and the expected entry
  // point.
  RexxFunctionHandler *const entries[] = {ZylVer, ZylLoadFuncs, ZylDropFuncs, ZylSetFileTimestamp};
  const OoRexxRoutineEntry *routine = package->routines;
  for (int i = 0; i < 4; ++i, ++routine) {
    EXPECT_EQ(routine->style, 2) << kNames[i];
    EXPECT_STREQ(routine->name, kNames[i]);
    EXPECT_EQ(routine->entry_point, entries[i]) << kNames[i];
  }
  // The loop has moved routine on to the fifth entry, the one that closes the table with style 0
  // and a null name.
  EXPECT_EQ(routine->style, 0) << "the table ends after four routines";
  EXPECT_EQ(routine->name, nullptr);
}

}  // namespace
