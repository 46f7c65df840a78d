// The creation time on a real NTFS volume under ntfs-3g, the file system
// whose creation time a program can set: an image made in the test's scratch
// directory, mounted there, and unmounted on every way out.  What a stamp
// set is read back from the volume after a remount, never from the kernel's
// cache of the file, which shows what a call asked for whether or not
// ntfs-3g wrote it.
#include <fcntl.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/file_layer_fixture.h"
#include "tests/file_time_ticks.h"

namespace {

// Runs a program with its output put away; its exit status, 127 where it
// could not be run.
int RunQuietly(const std::vector<std::string> &command) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    std::vector<char *> argv;
    for (const std::string &word : command) argv.push_back(const_cast<char *>(word.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// The attribute's count of a moment.
std::uint64_t TicksOf(std::time_t moment) { return TicksSince1601(moment); }

class NtfsVolume : public PosixFileLayer {
 protected:
  void SetUp() override {
    PosixFileLayer::SetUp();
    image_ = PathOf("volume.img");
    mount_ = PathOf("volume");
    if (geteuid() != 0) {
      why_not_ = "mounting ntfs-3g needs root";
    } else if (access("/dev/fuse", R_OK | W_OK) != 0) {
      why_not_ = "no /dev/fuse";
    } else if (MakeImage() != 0 || mkdir(mount_.c_str(), 0755) != 0) {
      why_not_ = "no image could be made in the scratch directory";
    } else if (const int status = RunQuietly({"mkntfs", "-F", "-f", "-q", image_}); status != 0) {
      why_not_ = status == 127 ? "no mkntfs (Debian's ntfs-3g)" : "mkntfs failed";
    }
  }

  void TearDown() override {
    Unmount();
    PosixFileLayer::TearDown();
  }

  int MakeImage() {
    const int fd = open(image_.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    const int result = ftruncate(fd, 8 << 20);
    close(fd);
    return result;
  }

  // Mounts the image with `driver` (ntfs-3g, or lowntfs-3g, its other
  // way of naming files to the kernel); false, with why_not_ saying why,
  // where it cannot be.
  bool Mount(const std::string &options = "", const std::string &driver = "ntfs-3g") {
    if (!why_not_.empty()) return false;
    std::vector<std::string> command{driver, image_, mount_};
    if (!options.empty()) command.insert(command.end(), {"-o", options});
    const int status = RunQuietly(command);
    if (status != 0) {
      why_not_ = status == 127 ? "no " + driver : driver + " cannot mount here";
      return false;
    }
    mounted_ = true;
    driver_ = driver;
    return true;
  }

  struct VolumeTimes {
    std::uint64_t creation, write, access;  // the attribute's counts
  };

  // The three times as the volume holds them: unmounted, so that ntfs-3g
  // writes out all it keeps of the file, and mounted afresh, so that
  // nothing is read from what it kept.
  VolumeTimes OnTheVolume(const std::string &path, const std::string &options = "") {
    Unmount();
    VolumeTimes times{};
    if (!Mount(options, driver_)) {
      ADD_FAILURE() << "remounting: " << why_not_;
      return times;
    }
    unsigned char bytes[24] = {};
    EXPECT_EQ(getxattr(path.c_str(), "system.ntfs_times", bytes, sizeof bytes), 24) << path;
    std::uint64_t counts[3] = {};
    for (int which = 0; which < 3; ++which) {
      for (int i = 7; i >= 0; --i) counts[which] = counts[which] << 8 | bytes[8 * which + i];
    }
    times = {counts[0], counts[1], counts[2]};
    return times;
  }

  // Unmounted, and ntfs-3g gone: it writes out what it keeps of the volume
  // after the unmount returns, and holds a lock on the image until it is
  // done.
  void Unmount() {
    if (!mounted_) return;
    if (umount2(mount_.c_str(), 0) != 0) umount2(mount_.c_str(), MNT_DETACH);
    mounted_ = false;
    const int fd = open(image_.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return;
    for (int tries = 0; tries < 1000; ++tries) {
      struct flock lock {};
      lock.l_type = F_WRLCK;
      lock.l_whence = SEEK_SET;
      if (fcntl(fd, F_GETLK, &lock) != 0 || lock.l_type == F_UNLCK) break;
      usleep(10000);
    }
    close(fd);
  }

  // A file on the volume with known old stamps, its creation time among them.
  std::string MakeVolumeFile(const std::string &name, mode_t mode = 0644) {
    const std::string path = mount_ + "/" + name;
    std::ofstream(path, std::ios::binary) << "hello\n";
    chmod(path.c_str(), mode);
    const timespec old[2] = {{Utc(2001, 2, 3, 4, 5, 6), 0}, {Utc(2002, 3, 4, 5, 6, 7), 0}};
    utimensat(AT_FDCWD, path.c_str(), old, 0);
    const std::uint64_t created = TicksOf(Utc(2000, 1, 2, 3, 4, 6));
    unsigned char bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(created >> (8 * i));
    EXPECT_EQ(setxattr(path.c_str(), "system.ntfs_crtime", bytes, sizeof bytes, 0), 0) << path;
    return path;
  }

  static std::uint64_t CreationTicks(const std::string &path) {
    unsigned char bytes[8] = {};
    EXPECT_EQ(getxattr(path.c_str(), "system.ntfs_crtime", bytes, sizeof bytes), 8) << path;
    std::uint64_t ticks = 0;
    for (int i = 7; i >= 0; --i) ticks = ticks << 8 | bytes[i];
    return ticks;
  }

  static std::uint32_t DosAttributes(const std::string &path) {
    std::uint32_t attributes = 0;
    EXPECT_EQ(getxattr(path.c_str(), "system.ntfs_attrib", &attributes, sizeof attributes), 4);
    return attributes;
  }

  std::string image_, mount_, why_not_, driver_ = "ntfs-3g";
  bool mounted_ = false;
};

TEST_F(NtfsVolume, CreationAccessAndWriteAllReachTheVolume) {
  struct MomentCase {
    const char *what;
    const char *zone;
    FDATE date;
    FTIME time;
    std::time_t expected;
  };
  const MomentCase cases[] = {
      {"a summer afternoon", "UTC0", Date(1999, 6, 15), Time(14, 30, 58),
       Utc(1999, 6, 15, 14, 30, 58)},
      {"the first moment the words hold", "UTC0", Date(1980, 1, 1), Time(0, 0, 0),
       Utc(1980, 1, 1, 0, 0, 0)},
      {"just after the spring change", kCentralEurope, Date(1999, 3, 28), Time(3, 30, 0),
       Utc(1999, 3, 28, 1, 30, 0)},
      {"shown twice in autumn", kCentralEurope, Date(1999, 10, 31), Time(2, 30, 0),
       Utc(1999, 10, 31, 1, 30, 0)},
  };
  for (const char *driver : {"ntfs-3g", "lowntfs-3g"}) {
    if (!Mount("", driver)) GTEST_SKIP() << why_not_;
    const std::string path = MakeVolumeFile("stamped.txt");
    const struct stat before = StatOf(path);
    const std::uint32_t attributes = DosAttributes(path);
    for (const MomentCase &c : cases) {
      ASSERT_TRUE(UseZone(c.zone));
      ASSERT_EQ(StampAll(path, c.date, c.time), NO_ERROR) << driver << ": " << c.what;
      const VolumeTimes times = OnTheVolume(path);
      EXPECT_EQ(times.creation, TicksOf(c.expected)) << driver << ": " << c.what;
      EXPECT_EQ(times.write, TicksOf(c.expected)) << driver << ": " << c.what;
      EXPECT_EQ(times.access, TicksOf(c.expected)) << driver << ": " << c.what;
      // The query reads the creation pair back from the volume.
      HFILE file;
      ASSERT_EQ(OpenToStamp(path, &file), NO_ERROR);
      FILESTATUS3 status;
      ASSERT_EQ(DosQueryFileInfo(file, FIL_STANDARD, &status, sizeof status), NO_ERROR);
      DosClose(file);
      EXPECT_EQ(PackedWord(status.fdateCreation), PackedWord(c.date)) << c.what;
      EXPECT_EQ(PackedWord(status.ftimeCreation), PackedWord(c.time)) << c.what;
    }
    const struct stat after = StatOf(path);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(DosAttributes(path), attributes);
    EXPECT_EQ(ContentsOf(path), "hello\n");
    Unmount();
  }
}

// Zero words leave that time as it is, and the others are written: also
// where the last-write pair is the only one given.
TEST_F(NtfsVolume, ZeroCreationWordsLeaveTheCreationTimeAlone) {
  if (!Mount()) GTEST_SKIP() << why_not_;
  for (const bool access_too : {false, true}) {
    const std::string path = MakeVolumeFile(access_too ? "write-only.txt" : "partial.txt");
    const std::uint64_t created = CreationTicks(path);
    ASSERT_EQ(Restamp(path,
                      [&](FILESTATUS3 &status) {
                        status.fdateCreation = FDATE{};
                        status.ftimeCreation = FTIME{};
                        if (access_too) {
                          status.fdateLastAccess = FDATE{};
                          status.ftimeLastAccess = FTIME{};
                        }
                        status.fdateLastWrite = Date(1990, 5, 6);
                        status.ftimeLastWrite = Time(7, 8, 10);
                      }),
              NO_ERROR);
    const VolumeTimes times = OnTheVolume(path);
    const char *what = access_too ? "the write pair alone" : "no creation pair";
    EXPECT_EQ(times.creation, created) << what;
    EXPECT_EQ(times.write, TicksOf(Utc(1990, 5, 6, 7, 8, 10))) << what;
    EXPECT_EQ(times.access, TicksOf(Utc(2001, 2, 3, 4, 5, 6))) << what;
  }
}

// With ntfs-3g's permissions, a file that another user may write but does
// not own is refused as on any Linux file system, and nothing changes.
TEST_F(NtfsVolume, ANonOwnerIsRefusedAndNothingChanges) {
  if (!Mount("permissions")) GTEST_SKIP() << why_not_;
  const std::string path = MakeVolumeFile("not-owned.txt", 0666);
  const passwd *nobody = getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  const std::uint64_t created = CreationTicks(path);
  const struct stat before = StatOf(path);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The volume is reached from inside, whatever the scratch directory's
    // own permissions.
    if (chdir(mount_.c_str()) != 0 || setgid(nobody->pw_gid) != 0 ||
        setuid(nobody->pw_uid) != 0) {
      _exit(10);
    }
    _exit(StampAll("not-owned.txt", Date(1999, 6, 15), Time(14, 30, 58)) == ERROR_ACCESS_DENIED
              ? 0
              : 11);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const VolumeTimes times = OnTheVolume(path, "permissions");
  EXPECT_EQ(times.creation, created);
  EXPECT_EQ(times.write, TicksOf(before.st_mtim.tv_sec));
  EXPECT_EQ(times.access, TicksOf(before.st_atim.tv_sec));
}

// A sandbox that refuses reading the attribute leaves no way to tell
// whether the creation time would be set: on ntfs-3g, which keeps it, the
// stamp is refused (elsewhere it goes on: the POSIX layer's tests), and the
// volume keeps all three times as they were.
TEST_F(NtfsVolume, AStampWhoseAttributeReadIsRefusedIsRefusedAndChangesNothing) {
  if (!Mount()) GTEST_SKIP() << why_not_;
  for (const int error : {EPERM, ENOSYS}) {
    const std::string path = MakeVolumeFile("sandboxed-" + std::to_string(error) + ".txt");
    const std::uint64_t created = CreationTicks(path);
    const int status = ExitWithCallRefused(__NR_fgetxattr, error, [&] {
      return StampAll(path, Date(1999, 6, 15), Time(14, 30, 58)) == ERROR_ACCESS_DENIED ? 0 : 13;
    });
    if (status == kNoSeccompFilter) {
      GTEST_SKIP() << "no seccomp filter can be installed here (qemu-user, for one, refuses it)";
    }
    EXPECT_EQ(status, 0) << "fgetxattr refused with errno " << error;
    const VolumeTimes times = OnTheVolume(path);
    EXPECT_EQ(times.creation, created) << error;
    EXPECT_EQ(times.write, TicksOf(Utc(2002, 3, 4, 5, 6, 7))) << error;
    EXPECT_EQ(times.access, TicksOf(Utc(2001, 2, 3, 4, 5, 6))) << error;
  }
}

// A sandbox that answers EOPNOTSUPP or ENODATA, the answers of a file system
// that keeps no such attribute, makes ntfs-3g look like one: nothing the
// mount table or statfs says tells it from exfat-fuse, which truly keeps
// none, so the stamp goes on with the other two and the creation time
// stays as it was, as docs/departures.md says.
TEST_F(NtfsVolume, ASandboxThatSaysTheAttributeIsMissingLeavesTheCreationTime) {
  if (!Mount()) GTEST_SKIP() << why_not_;
  for (const int error : {EOPNOTSUPP, ENODATA}) {
    const std::string path = MakeVolumeFile("missing-" + std::to_string(error) + ".txt");
    const std::uint64_t created = CreationTicks(path);
    // Mounted afresh: ntfs-3g would ignore a futimens after the times the
    // file was made with, until it let go of the file.
    Unmount();
    ASSERT_TRUE(Mount()) << why_not_;
    const int status = ExitWithCallRefused(__NR_fgetxattr, error, [&] {
      return StampAll(path, Date(1999, 6, 15), Time(14, 30, 58)) == NO_ERROR ? 0 : 13;
    });
    if (status == kNoSeccompFilter) {
      GTEST_SKIP() << "no seccomp filter can be installed here (qemu-user, for one, refuses it)";
    }
    EXPECT_EQ(status, 0) << "fgetxattr answered errno " << error;
    const VolumeTimes times = OnTheVolume(path);
    EXPECT_EQ(times.creation, created) << error;
    EXPECT_EQ(times.write, TicksOf(Utc(1999, 6, 15, 14, 30, 58))) << error;
    EXPECT_EQ(times.access, TicksOf(Utc(1999, 6, 15, 14, 30, 58))) << error;
  }
}

TEST_F(NtfsVolume, AReadOnlyMountIsRefused) {
  if (!Mount()) GTEST_SKIP() << why_not_;
  const std::string path = MakeVolumeFile("read-only.txt");
  const std::uint64_t created = CreationTicks(path);
  Unmount();
  ASSERT_TRUE(Mount("ro")) << why_not_;
  EXPECT_EQ(StampAll(path, Date(1999, 6, 15), Time(14, 30, 58)), ERROR_ACCESS_DENIED);
  const VolumeTimes times = OnTheVolume(path, "ro");
  EXPECT_EQ(times.creation, created);
  EXPECT_EQ(times.write, TicksOf(Utc(2002, 3, 4, 5, 6, 7)));
}

}  // namespace
