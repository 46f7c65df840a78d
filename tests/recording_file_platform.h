// A stand-in for the file platform under the OS/2 layer (file_platform.h)
// that records each call and what it was given, and answers as the test
// tells it: the layer's shared logic tested apart from any system.
#ifndef ZYLUTIL_TESTS_RECORDING_FILE_PLATFORM_H
#define ZYLUTIL_TESTS_RECORDING_FILE_PLATFORM_H

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "os2_file/file_platform.h"

struct RecordingFilePlatform {
  std::vector<std::string> calls;  // "open", "query", "set", "close"
  std::string opened;
  std::optional<std::time_t> creation, access, write;  // what SetTimes was given
  // What the calls answer.
  APIRET open_answer = NO_ERROR, query_answer = NO_ERROR, set_answer = NO_ERROR,
         close_answer = NO_ERROR;
  file_platform::FileFacts facts;
};

// Cleared to its defaults.
RecordingFilePlatform &ResetFilePlatform();
RecordingFilePlatform &FilePlatform();

#endif  // ZYLUTIL_TESTS_RECORDING_FILE_PLATFORM_H
