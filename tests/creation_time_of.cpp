// Prints a file's creation, last-access and last-write times, in UTC, for
// the checks that run under a REXX host: the creation time as an NTFS volume
// under ntfs-3g keeps it (system.ntfs_crtime), read apart from the library.
// Usage: creation_time_of FILE
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cstdint>
#include <cstdio>
#include <ctime>

namespace {

void Print(std::time_t moment, const char *after) {
  std::tm fields;
  gmtime_r(&moment, &fields);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &fields);
  std::printf("%s%s", text, after);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) return 2;
  unsigned char bytes[8];
  struct stat status;
  if (getxattr(argv[1], "system.ntfs_crtime", bytes, sizeof bytes) != 8 ||
      stat(argv[1], &status) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  std::uint64_t ticks = 0;
  for (int i = 7; i >= 0; --i) ticks = ticks << 8 | bytes[i];
  Print(static_cast<std::time_t>(ticks / 10000000) - 11644473600LL, " ");
  Print(status.st_atim.tv_sec, " ");
  Print(status.st_mtim.tv_sec, "\n");
  return 0;
}
