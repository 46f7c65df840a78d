// A stand-in for the OS/2 file layer that records every call and answers as
// the test tells it, so call order, arguments and failure at each step show.
#ifndef ZYLUTIL_TESTS_RECORDING_OS2_FILE_H
#define ZYLUTIL_TESTS_RECORDING_OS2_FILE_H

#include <string>
#include <vector>

#include "os2_file/os2_file.h"

struct Os2Call {
  enum Kind { kOpen, kQuery, kSet, kClose } kind;
  std::string file_name;  // open
  HFILE handle = 0;       // query, set, close
  ULONG file_size = 0, attribute = 0, open_flags = 0, open_mode = 0;  // open
  bool ea_buffer_given = false;                                      // open
  ULONG level = 0, length = 0;                                       // query, set
  FILESTATUS3 record{};  // set: as sent
};

struct RecordingOs2File {
  std::vector<Os2Call> calls;
  APIRET open_answer = NO_ERROR;
  APIRET query_answer = NO_ERROR;
  APIRET set_answer = NO_ERROR;
  HFILE handle_to_give = 0x2A;
  FILESTATUS3 record_to_give{};
};

// Cleared to its defaults by every call.
RecordingOs2File &ResetOs2Recording();
RecordingOs2File &Os2Recording();

std::vector<Os2Call::Kind> CallKinds(const std::vector<Os2Call> &calls);

#endif  // ZYLUTIL_TESTS_RECORDING_OS2_FILE_H
