// A stand-in for the system calls under the file layer: each call is logged
// and made for real, through the module's own functions, unless the test has
// told that call to fail, as a signal, a sandbox or an odd file system can
// make it fail.  A sleep takes no time: it only lets a signal that waits
// under the blocked mask in, as the real one does, and moves the stand-in's
// clock on by its length.  The kernel's lease-break-time is read from procfs
// for real, and what it holds is the test's.
#ifndef ZYLUTIL_TESTS_FAULTY_POSIX_CALLS_H
#define ZYLUTIL_TESTS_FAULTY_POSIX_CALLS_H

#include <optional>
#include <string>
#include <vector>

struct PosixFault {
  int times = 0;    // how many calls fail
  int error = 0;    // with this errno
  int result = -1;  // answering this (a getxattr that answers a size gives `attribute`)
  int after = 0;    // once this many have succeeded
};

struct PosixCallLog {
  // open, stat, statx, fstat, futimens, getxattr, setxattr, read, dupfd, close, sleep,
  // statfs; and "open lease-break-time", "statfs lease-break-time", "read lease-break-time"
  // and "close lease-break-time" for the kernel's setting
  std::string name;
  std::string path;  // open, stat; the attribute's name
  int flags = 0;     // open; the lowest number a dupfd may take
  long nanoseconds = 0;  // sleep
};

struct FaultyPosixCalls {
  PosixFault open, stat, statx, fstat, futimens, getxattr, setxattr, read, dupfd, close, block,
      sleep, now, statfs, lease_break_open;
  long file_system_type = 0;              // what statfs says, where not 0; else the real one's
  std::vector<unsigned char> attribute;   // what a getxattr told to answer a size gives, zeros past it
  std::vector<unsigned char> set_values;  // each value setxattr was given
  // The kernel's setting as procfs shows it to the layer; none: as it is.
  std::optional<std::string> lease_break_time = "45\n";
  int lease_break_time_fd = -1;           // while the layer has the setting open
  long long clock_ns = 0;                 // the monotonic clock, moved on by each sleep
  std::vector<int> open_errors;           // the errnos of the opens that fail, in turn, after `open`'s
  void (*during_open)() = nullptr;        // run inside each open, as a signal's moment
  std::vector<PosixCallLog> calls;
};

// Cleared to no faults and an empty log by every call.
FaultyPosixCalls &ResetPosixFaults();
FaultyPosixCalls &PosixFaults();

#endif  // ZYLUTIL_TESTS_FAULTY_POSIX_CALLS_H
