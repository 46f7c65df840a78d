// What the OS/2 file operations ask of their callers before any system is
// asked anything, the same on every platform's layer: the one open a stamp
// makes, and a whole FIL_STANDARD record.
#ifndef ZYLUTIL_OS2_FILE_CALL_CHECKS_H
#define ZYLUTIL_OS2_FILE_CALL_CHECKS_H

#include "os2_file/os2_types.h"

// DosOpen: only what stamping needs is provided, an existing file, read and
// write access, no share restriction, no extended attributes.  Size and
// attribute matter only to a file being created, so they are moot.
inline APIRET CheckStampOpen(const char *name, const HFILE *file, const ULONG *action,
                             ULONG open_flags, ULONG open_mode, const EAOP2 *ea_buffer) {
  if (name == nullptr || file == nullptr || action == nullptr) return ERROR_INVALID_PARAMETER;
  if (open_flags != (OPEN_ACTION_FAIL_IF_NEW | OPEN_ACTION_OPEN_IF_EXISTS) ||
      open_mode != (OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE) || ea_buffer != nullptr) {
    return ERROR_INVALID_PARAMETER;
  }
  return NO_ERROR;
}

// DosQueryFileInfo and DosSetFileInfo: the one level provided, and a whole
// record.
inline APIRET CheckRecordCall(ULONG level, const void *record, ULONG length) {
  if (level != FIL_STANDARD) return ERROR_INVALID_LEVEL;
  if (record == nullptr) return ERROR_INVALID_PARAMETER;
  if (length < sizeof(FILESTATUS3)) return ERROR_BUFFER_OVERFLOW;
  return NO_ERROR;
}

#endif  // ZYLUTIL_OS2_FILE_CALL_CHECKS_H
