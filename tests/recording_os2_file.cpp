#include "tests/recording_os2_file.h"

#include <cstring>

namespace {
RecordingOs2File recording;
}

RecordingOs2File &ResetOs2Recording() {
  recording = RecordingOs2File{};
  return recording;
}

RecordingOs2File &Os2Recording() { return recording; }

std::vector<Os2Call::Kind> CallKinds(const std::vector<Os2Call> &calls) {
  std::vector<Os2Call::Kind> kinds;
  for (const Os2Call &call : calls) kinds.push_back(call.kind);
  return kinds;
}

extern "C" {

APIRET DosOpen(const char *pszFileName, HFILE *phf, ULONG *pulAction, ULONG cbFile,
               ULONG ulAttribute, ULONG fsOpenFlags, ULONG fsOpenMode, EAOP2 *peaop2) {
  Os2Call call{};
  call.kind = Os2Call::kOpen;
  call.file_name = pszFileName;
  call.file_size = cbFile;
  call.attribute = ulAttribute;
  call.open_flags = fsOpenFlags;
  call.open_mode = fsOpenMode;
  call.ea_buffer_given = peaop2 != nullptr;
  recording.calls.push_back(call);
  if (recording.open_answer != NO_ERROR) return recording.open_answer;
  *phf = recording.handle_to_give;
  *pulAction = FILE_EXISTED;
  return NO_ERROR;
}

APIRET DosQueryFileInfo(HFILE hf, ULONG ulInfoLevel, void *pInfo, ULONG cbInfoBuf) {
  Os2Call call{};
  call.kind = Os2Call::kQuery;
  call.handle = hf;
  call.level = ulInfoLevel;
  call.length = cbInfoBuf;
  recording.calls.push_back(call);
  if (recording.query_answer != NO_ERROR) return recording.query_answer;
  std::memcpy(pInfo, &recording.record_to_give, sizeof(FILESTATUS3));
  return NO_ERROR;
}

APIRET DosSetFileInfo(HFILE hf, ULONG ulInfoLevel, void *pInfo, ULONG cbInfoBuf) {
  Os2Call call{};
  call.kind = Os2Call::kSet;
  call.handle = hf;
  call.level = ulInfoLevel;
  call.length = cbInfoBuf;
  std::memcpy(&call.record, pInfo, sizeof(FILESTATUS3));
  recording.calls.push_back(call);
  return recording.set_answer;
}

APIRET DosClose(HFILE hf) {
  Os2Call call{};
  call.kind = Os2Call::kClose;
  call.handle = hf;
  recording.calls.push_back(call);
  return NO_ERROR;
}

}  // extern "C"
