// The real file layer on real files in a scratch directory: files with known
// old stamps, and a stamp made as the library makes it.
#ifndef ZYLUTIL_TESTS_FILE_LAYER_FIXTURE_H
#define ZYLUTIL_TESTS_FILE_LAYER_FIXTURE_H

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "os2_file/os2_file.h"
#include "os2_file/packed_civil.h"
#include "tests/scratch_dir.h"
#include "tests/utc.h"

constexpr ULONG kStampFlags = OPEN_ACTION_FAIL_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS;
constexpr ULONG kStampMode = OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE;
constexpr const char kCentralEurope[] = "CET-1CEST,M3.5.0,M10.5.0/3";

inline FDATE Date(int year, int month, int day) {
  return PackFDate(static_cast<unsigned>(day), static_cast<unsigned>(month),
                   static_cast<unsigned>(year - 1980));
}
inline FTIME Time(int hour, int minute, int second) {
  return PackFTime(static_cast<unsigned>(second / 2), static_cast<unsigned>(minute),
                   static_cast<unsigned>(hour));
}

// Makes every later call `number` of this process fail with `error`, as the
// seccomp filters of some container runtimes do.
inline bool RefuseCall(long number, int error) {
#if defined(__x86_64__)
  constexpr std::uint32_t kArch = AUDIT_ARCH_X86_64;
#elif defined(__i386__)
  constexpr std::uint32_t kArch = AUDIT_ARCH_I386;
#elif defined(__aarch64__)
  constexpr std::uint32_t kArch = AUDIT_ARCH_AARCH64;
#elif defined(__s390x__)
  constexpr std::uint32_t kArch = AUDIT_ARCH_S390X;
#else
  return false;
#endif
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(number), 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(error) &
                                                      SECCOMP_RET_DATA)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// The exit status of `body`, run in a child process of its own whose later
// calls `number` fail with `error`: kNoSeccompFilter where no filter can be
// installed (qemu-user, for one, refuses it), -1 where the child did not
// exit.
constexpr int kNoSeccompFilter = 78;
inline int ExitWithCallRefused(long number, int error, const std::function<int()> &body) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (!RefuseCall(number, error)) _exit(kNoSeccompFilter);
    _exit(body());
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Opens a file as the library does, for a stamp.
inline APIRET OpenToStamp(const std::string &path, HFILE *file) {
  ULONG action;
  return DosOpen(path.c_str(), file, &action, 0, FILE_NORMAL, kStampFlags, kStampMode, nullptr);
}

class PosixFileLayer : public ScratchDirTest {
 protected:
  std::string MakeFile(const std::string &name, const std::string &contents = "hello\n",
                       mode_t mode = 0644) {
    const std::string path = PathOf(name);
    std::ofstream(path, std::ios::binary) << contents;
    chmod(path.c_str(), mode);
    // A known, distinct pair of old stamps to tell "unchanged" from "stamped".
    const timespec old[2] = {{Utc(2001, 2, 3, 4, 5, 6), 123}, {Utc(2002, 3, 4, 5, 6, 7), 456}};
    utimensat(AT_FDCWD, path.c_str(), old, 0);
    return path;
  }

  static struct stat StatOf(const std::string &path) {
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status;
  }

  static std::string ContentsOf(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream contents;
    contents << in.rdbuf();
    return contents.str();
  }

  // Open, read, change what `edit` changes, write back, close: what the
  // library does, with the answer of the write.
  static APIRET Restamp(const std::string &path, const std::function<void(FILESTATUS3 &)> &edit) {
    HFILE file;
    APIRET rc = OpenToStamp(path, &file);
    if (rc != NO_ERROR) return rc;
    FILESTATUS3 status;
    rc = DosQueryFileInfo(file, FIL_STANDARD, &status, sizeof status);
    if (rc == NO_ERROR) {
      edit(status);
      rc = DosSetFileInfo(file, FIL_STANDARD, &status, sizeof status);
    }
    EXPECT_EQ(DosClose(file), NO_ERROR);
    return rc;
  }

  static APIRET StampAll(const std::string &path, FDATE date, FTIME time) {
    return Restamp(path, [&](FILESTATUS3 &status) {
      status.fdateCreation = status.fdateLastAccess = status.fdateLastWrite = date;
      status.ftimeCreation = status.ftimeLastAccess = status.ftimeLastWrite = time;
    });
  }
};

#endif  // ZYLUTIL_TESTS_FILE_LAYER_FIXTURE_H
