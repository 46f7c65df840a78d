#include "tests/recording_file_platform.h"

namespace {
RecordingFilePlatform recording;
constexpr HFILE kFile = 7;
}  // namespace

RecordingFilePlatform &ResetFilePlatform() {
  recording = RecordingFilePlatform{};
  return recording;
}

RecordingFilePlatform &FilePlatform() { return recording; }

namespace file_platform {

APIRET OpenToStamp(const char *name, HFILE *file) {
  recording.calls.push_back("open");
  recording.opened = name;
  if (recording.open_answer == NO_ERROR) *file = kFile;
  return recording.open_answer;
}

APIRET Query(HFILE, FileFacts *out) {
  recording.calls.push_back("query");
  if (recording.query_answer == NO_ERROR) *out = recording.facts;
  return recording.query_answer;
}

APIRET SetTimes(HFILE, const std::optional<std::time_t> &creation,
                const std::optional<std::time_t> &access, const std::optional<std::time_t> &write) {
  recording.calls.push_back("set");
  recording.creation = creation;
  recording.access = access;
  recording.write = write;
  return recording.set_answer;
}

APIRET Close(HFILE) {
  recording.calls.push_back("close");
  return recording.close_answer;
}

}  // namespace file_platform
