// A stand-in for the Win32 calls under the Windows file layer that records
// what each was given and answers as the test tells it.
#ifndef ZYLUTIL_TESTS_RECORDING_WIN32_CALLS_H
#define ZYLUTIL_TESTS_RECORDING_WIN32_CALLS_H

#include <optional>
#include <string>
#include <vector>

#include "os2_file/win32/calls.h"

struct RecordingWin32 {
  // What the calls were given, in order: "open", "set", "close" ...
  std::vector<std::string> calls;
  std::wstring opened_path;
  // SetTimes's three times, as given: none where it was passed null.
  std::optional<win32::FileTime> creation, access, write;
  // What the calls answer.
  std::wstring full_path_prefix = L"C:\\work\\";
  unsigned long open_answer = 0, query_answer = 0, allocation_answer = 0, set_answer = 0,
                close_answer = 0;
  win32::FileInformation information{0x20, {0, 0}, {0, 0}, {0, 0}, 0};
  std::uint64_t allocation = 4096;
};

// Cleared to its defaults.
RecordingWin32 &ResetWin32Recording();
RecordingWin32 &Win32Recording();

#endif  // ZYLUTIL_TESTS_RECORDING_WIN32_CALLS_H
