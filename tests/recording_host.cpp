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

// On Windows the library looks for the host's interface among the modules
// of the process: the test program exports it, as a host does.
#if defined(_WIN32)
#define ZYL_TEST_HOST_EXPORT __declspec(dllexport)
#else
#define ZYL_TEST_HOST_EXPORT
#endif

extern "C" {

ZYL_TEST_HOST_EXPORT RexxULong ZYL_APIENTRY RexxRegisterFunctionDll(const char *function_name,
                                                                    const char *module_name,
                                                                    const char *entry_name) {
  recording.calls.push_back(
      HostCall{HostCall::kRegister, function_name, module_name, entry_name});
  return recording.answer;
}

ZYL_TEST_HOST_EXPORT RexxULong ZYL_APIENTRY RexxDeregisterFunction(const char *function_name) {
  recording.calls.push_back(HostCall{HostCall::kDeregister, function_name, "", ""});
  return recording.answer;
}

}  // extern "C"
