#include "timestamp/set_file_timestamp.h"

#include "os2_file/os2_file.h"
#include "timestamp/timestamp_args.h"

namespace {

constexpr RexxULong kArgCount = 1 + kTimestampArgCount;

void SetAnswer(RXSTRING *result, bool stamped) {
  SetResultText(result, stamped ? "0" : "1", 1);
}

// Puts the one moment into all three pairs; sizes and attributes stay as read,
// so the call never changes them.
bool StampOpenFile(HFILE file, const TimestampValues &moment) {
  FILESTATUS3 status;
  if (DosQueryFileInfo(file, FIL_STANDARD, &status, sizeof status) != NO_ERROR) return false;
  FDATE date;
  FTIME time;
  EncodeTimestamp(moment, &date, &time);
  status.fdateCreation = status.fdateLastAccess = status.fdateLastWrite = date;
  status.ftimeCreation = status.ftimeLastAccess = status.ftimeLastWrite = time;
  return DosSetFileInfo(file, FIL_STANDARD, &status, sizeof status) == NO_ERROR;
}

}  // namespace

RexxULong ZYL_APIENTRY ZylSetFileTimestamp(const char * /*called_name*/, RexxULong arg_count,
                                           RXSTRING *args, const char * /*queue_name*/,
                                           RXSTRING *result) {
  if (arg_count != kArgCount) return kRexxCallIncorrect;
  TimestampValues moment;
  if (!DecodeTimestampArgs(args + 1, &moment)) return kRexxCallIncorrect;

  // A name that is omitted or holds a NUL names no file we could honestly open.
  if (!IsWholeCText(args[0])) {
    SetAnswer(result, false);
    return kRexxCallValid;
  }
  HFILE file;
  ULONG action;
  if (DosOpen(args[0].strptr, &file, &action, 0, FILE_NORMAL,
              OPEN_ACTION_FAIL_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS,
              OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE, nullptr) != NO_ERROR) {
    SetAnswer(result, false);
    return kRexxCallValid;
  }
  const bool stamped = StampOpenFile(file, moment);
  DosClose(file);
  SetAnswer(result, stamped);
  return kRexxCallValid;
}
