#ifndef ZYLUTIL_SET_FILE_TIMESTAMP_H
#define ZYLUTIL_SET_FILE_TIMESTAMP_H

#include "rexx_boundary/rexx_boundary.h"

// ZylSetFileTimestamp(file, day, month, year, hour, minute, second): puts one
// moment into all three date and time pairs of an existing file's record
// (creation, last access, last write) and hands it to the file layer, which
// applies what the file system can set: on Linux all three on NTFS under
// ntfs-3g, the last-access and last-write stamps elsewhere, where no
// creation time can be set.  Answers "0" when stamped,
// "1" when the system refused; a malformed call is refused with 40 before any
// file is opened.
extern "C" ZYL_ENTRY RexxULong ZYL_APIENTRY ZylSetFileTimestamp(
    const char *called_name, RexxULong arg_count, RXSTRING *args, const char *queue_name,
    RXSTRING *result) ZYL_EXPORT_NAME("ZYLSETFILETIMESTAMP");

#endif  // ZYLUTIL_SET_FILE_TIMESTAMP_H
