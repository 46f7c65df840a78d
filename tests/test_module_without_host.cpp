// The built module loaded by a program that is no REXX host, as one that
// loaded the host's library with RTLD_LOCAL sees it: the host's registration
// interface is nowhere to be found.
#include <dlfcn.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "rexx_boundary/rexx_boundary.h"
#include "tests/rexx_args.h"
#include "tests/scratch_dir.h"
#include "tests/utc.h"

namespace {

// Opens the built module with dlopen and calls its entry points directly, passing argument arrays
// and result buffers the way a REXX caller would. SetUp makes the scratch directory before loading
// the module, and TearDown unloads the module before the base class cleans up. Pointers obtained
// from Entry are valid only while module_ stays open.
class ModuleWithoutHost : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    // Nothing in this program offers the host's functions.
    ASSERT_EQ(dlsym(RTLD_DEFAULT, "RexxRegisterFunctionDll"), nullptr);
    ASSERT_EQ(dlsym(RTLD_DEFAULT, "RexxDeregisterFunction"), nullptr);
    // RTLD_NOW resolves every function reference here, so a module that strictly needed the host's
    // functions would fail to load instead of failing at a later call.
    module_ = dlopen(ZYL_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module_, nullptr) << dlerror();
  }
  void TearDown() override {
    // TearDown also runs after a failed assertion in SetUp, when module_ may still be null.
    if (module_ != nullptr) dlclose(module_);
    ScratchDirTest::TearDown();
  }

  // Gives null for a name the module does not export, so the test checks each pointer before
  // calling it.
  RexxFunctionHandler *Entry(const char *name) {
    return reinterpret_cast<RexxFunctionHandler *>(dlsym(module_, name));
  }

  void *module_ = nullptr;
};

TEST_F(ModuleWithoutHost, LoadsAndGivesItsVersionAndStampsButRegistersNothing) {
  RexxFunctionHandler *version = Entry("ZYLVER");
  RexxFunctionHandler *load = Entry("ZYLLOADFUNCS");
  RexxFunctionHandler *drop = Entry("ZYLDROPFUNCS");
  RexxFunctionHandler *stamp = Entry("ZYLSETFILETIMESTAMP");
  ASSERT_NE(version, nullptr);
  ASSERT_NE(load, nullptr);
  ASSERT_NE(drop, nullptr);
  ASSERT_NE(stamp, nullptr);

  RexxArgs none{};
  ResultBuffer text;
  EXPECT_EQ(version("ZylVer", 0, none.data(), "", &text.rx), kRexxCallValid);
  EXPECT_EQ(text.Text(), "1.0.1");
  ResultBuffer loaded;
  EXPECT_EQ(load("ZylLoadFuncs", 0, none.data(), "", &loaded.rx), kRexxCallValid);
  EXPECT_EQ(loaded.rx.strlength, 0u);
  ResultBuffer dropped;
  EXPECT_EQ(drop("ZylDropFuncs", 0, none.data(), "", &dropped.rx), kRexxCallValid);
  EXPECT_EQ(dropped.rx.strlength, 0u);

  const std::string path = PathOf("stamped.txt");
  std::ofstream(path) << "x";
  RexxArgs args{path, "15", "6", "1999", "14", "30", "59"};
  ResultBuffer answer;
  EXPECT_EQ(stamp("ZylSetFileTimestamp", args.count(), args.data(), "", &answer.rx),
            kRexxCallValid);
  // The return code only says the call was valid; the outcome of the stamp is this text.
  EXPECT_EQ(answer.Text(), "0");
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  // The odd second 59 is expected back as 58, the even second below it.
  EXPECT_EQ(status.st_mtim.tv_sec, Utc(1999, 6, 15, 14, 30, 58));
}

}  // namespace
