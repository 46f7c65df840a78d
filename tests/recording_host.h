// A stand-in for the host's registration interface that records every call
// and refuses when told to.
#ifndef ZYLUTIL_TESTS_RECORDING_HOST_H
#define ZYLUTIL_TESTS_RECORDING_HOST_H

#include <string>
#include <vector>

#include "rexx_boundary/rexx_boundary.h"

struct HostCall {
  enum Kind { kRegister, kDeregister } kind;
  std::string function_name;
  std::string module_name;  // register only
  std::string entry_name;   // register only
  bool operator==(const HostCall &other) const {
    return kind == other.kind && function_name == other.function_name &&
           module_name == other.module_name && entry_name == other.entry_name;
  }
};

struct RecordingHost {
  std::vector<HostCall> calls;
  RexxULong answer = 0;  // nonzero: every call is refused
};

RecordingHost &ResetHostRecording();
RecordingHost &HostRecording();

#endif  // ZYLUTIL_TESTS_RECORDING_HOST_H
