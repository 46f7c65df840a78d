#include "tests/recording_win32_calls.h"

#include <cwchar>

namespace {
RecordingWin32 recording;
}

RecordingWin32 &ResetWin32Recording() {
  recording = RecordingWin32{};
  return recording;
}

RecordingWin32 &Win32Recording() { return recording; }

namespace win32 {

// The ANSI code page, as far as the tests need it: ASCII.
unsigned long WideFromAnsi(const char *text, wchar_t *out, int capacity, int *length) {
  int i = 0;
  for (; text[i] != '\0'; ++i) {
    if (i + 1 >= capacity) return 122;  // ERROR_INSUFFICIENT_BUFFER
    out[i] = static_cast<unsigned char>(text[i]);
  }
  out[i] = L'\0';
  *length = i + 1;
  return 0;
}

// A relative name is taken as under the recording's directory; a whole one
// (a drive, or \\) as it is.
unsigned long FullPath(const wchar_t *path, wchar_t *out, unsigned long capacity,
                       unsigned long *length) {
  recording.calls.push_back("full path");
  const bool whole = (path[0] != L'\0' && path[1] == L':') || std::wcsncmp(path, L"\\\\", 2) == 0;
  const std::wstring full = whole ? std::wstring(path) : recording.full_path_prefix + path;
  if (full.size() + 1 > capacity) {
    *length = static_cast<unsigned long>(full.size() + 1);
    return 0;
  }
  std::wmemcpy(out, full.c_str(), full.size() + 1);
  *length = static_cast<unsigned long>(full.size());
  return 0;
}

unsigned long OpenForAttributes(const wchar_t *path, Handle *out) {
  recording.calls.push_back("open");
  recording.opened_path = path;
  if (recording.open_answer != 0) return recording.open_answer;
  *out = reinterpret_cast<Handle>(static_cast<std::intptr_t>(0x2A));
  return 0;
}

unsigned long QueryInformation(Handle, FileInformation *out) {
  recording.calls.push_back("query");
  if (recording.query_answer != 0) return recording.query_answer;
  *out = recording.information;
  return 0;
}

unsigned long QueryAllocation(Handle, std::uint64_t *out) {
  recording.calls.push_back("allocation");
  if (recording.allocation_answer != 0) return recording.allocation_answer;
  *out = recording.allocation;
  return 0;
}

unsigned long SetTimes(Handle, const FileTime *creation, const FileTime *access,
                       const FileTime *write) {
  recording.calls.push_back("set");
  if (creation != nullptr) recording.creation = *creation;
  if (access != nullptr) recording.access = *access;
  if (write != nullptr) recording.write = *write;
  return recording.set_answer;
}

unsigned long Close(Handle) {
  recording.calls.push_back("close");
  return recording.close_answer;
}

}  // namespace win32
