#include "tests/recording_host.h"

#include "rexx_boundary/rexx_host.h"

namespace {
RecordingHost recording;
}

RecordingHost &ResetHostRecording() {
  recording = RecordingHost{};
  return recording;
}

RecordingHost &HostRecording() { return recording; }

extern "C" {

RexxULong RexxRegisterFunctionDll(const char *function_name, const char *module_name,
                                  const char *entry_name) {
  recording.calls.push_back(
      HostCall{HostCall::kRegister, function_name, module_name, entry_name});
  return recording.answer;
}

RexxULong RexxDeregisterFunction(const char *function_name) {
  recording.calls.push_back(HostCall{HostCall::kDeregister, function_name, "", ""});
  return recording.answer;
}

}  // extern "C"
