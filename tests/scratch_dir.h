// A scratch directory of its own for each test, under TMPDIR, removed after
// it; and a fixed local zone, so that stamps read the same on every machine.
#ifndef ZYLUTIL_TESTS_SCRATCH_DIR_H
#define ZYLUTIL_TESTS_SCRATCH_DIR_H

#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/zone.h"

class ScratchDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char *base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/zylutil-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    ASSERT_TRUE(UseZone("UTC0"));
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  std::string PathOf(const std::string &name) const { return dir_ + "/" + name; }

  std::string dir_;
};

#endif  // ZYLUTIL_TESTS_SCRATCH_DIR_H
