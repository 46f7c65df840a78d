// A stand-in for the system calls under the file layer: each call is made
// for real and logged, unless the test has told that call to fail, as a
// signal, a sandbox or an odd file system can make it fail.
#ifndef ZYLUTIL_TESTS_FAULTY_POSIX_CALLS_H
#define ZYLUTIL_TESTS_FAULTY_POSIX_CALLS_H

#include <string>
#include <vector>

struct PosixFault {
  int times = 0;  // how many of the next calls fail
  int error = 0;  // with this errno
};

struct PosixCallLog {
  std::string name;  // open, statx, fstat, futimens, close
  std::string path;  // open
  int flags = 0;     // open
};

struct FaultyPosixCalls {
  PosixFault open, statx, fstat, futimens, close;
  std::vector<PosixCallLog> calls;
};

// Cleared to no faults and an empty log by every call.
FaultyPosixCalls &ResetPosixFaults();
FaultyPosixCalls &PosixFaults();

#endif  // ZYLUTIL_TESTS_FAULTY_POSIX_CALLS_H
