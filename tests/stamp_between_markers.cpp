// Stamps one file twice, the second time between two getppid calls that a
// tracer can see, so the system calls of one stamp in the steady state can be
// listed.  Usage: stamp_between_markers FILE
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "timestamp/set_file_timestamp.h"

int main(int argc, char **argv) {
  if (argc != 2) return 2;
  char day[] = "15", month[] = "6", year[] = "1999", hour[] = "14", minute[] = "30",
       second[] = "58";
  RXSTRING args[7] = {{std::strlen(argv[1]), argv[1]}, {2, day},    {1, month}, {4, year},
                      {2, hour},                       {2, minute}, {2, second}};
  char buffer[256];
  RXSTRING result{sizeof buffer, buffer};
  // The first stamp reads the zone once; the second shows what every
  // later stamp costs.
  if (ZylSetFileTimestamp("", 7, args, "", &result) != 0 || buffer[0] != '0') return 1;
  syscall(SYS_getppid);
  const RexxULong rc = ZylSetFileTimestamp("", 7, args, "", &result);
  syscall(SYS_getppid);
  return rc == 0 && buffer[0] == '0' ? 0 : 1;
}
