// The slice of the OS/2 control-program file interface that stamping a file
// needs, laid out as OS/2 lays it out: the four operations, over the types,
// records and codes of os2_types.h.
// The library calls only these; every build provides them in os2_file.cpp,
// over its platform's file platform (file_platform.h), and tests link a
// recording stand-in in their place.
#ifndef ZYLUTIL_OS2_FILE_H
#define ZYLUTIL_OS2_FILE_H

#include "os2_file/os2_types.h"

#if defined(__OS2__)
#define ZYL_DOSENTRY _System
#else
#define ZYL_DOSENTRY
#endif

extern "C" {

// What the layer keeps of the record, which is all a stamp needs:
//  - DosOpen reads the local zone in force (the zone rule is in
//    civil_time/local_time.h), in which the query and the set of that file
//    convert.
//  - DosQueryFileInfo gives the three pairs in that zone, zero words for a
//    moment the words cannot hold or a creation time the file system does
//    not keep; sizes saturate at 0xFFFFFFFF; the attribute is
//    FILE_READONLY for a file the platform calls read-only (on POSIX one
//    nobody may write, on Windows one with the read-only attribute),
//    FILE_NORMAL otherwise.
//  - DosSetFileInfo applies the three pairs in that zone: the creation pair
//    where the file system keeps a creation time that can be set (on
//    Windows every one that keeps it; on Linux NTFS under ntfs-3g, all
//    three in one call), and is checked like the others elsewhere.  Zero
//    words leave that stamp alone.
//    A pair that names no moment of the local zone is refused, and nothing
//    is applied.
//  - A record sent back as a query gave it is not always a record that
//    changes nothing: the words keep two seconds, so an odd second is
//    dropped, and a time shown twice (the hour the clocks are set back)
//    reads back as the one moment the set resolves it to (see
//    LocalCivilToUnix), which may be the other.
//  - Sizes and attribute are never applied: mode bits and attributes stay
//    as they are.  The
//    attribute must be one of the two values a query gives, FILE_NORMAL or
//    FILE_READONLY (any other bit asks for what no file here has, and is
//    refused); which of the two it is changes nothing and is not compared
//    with the file, so another process changing the mode in between cannot
//    turn a stamp into a refusal.
APIRET ZYL_DOSENTRY DosOpen(const char *pszFileName, HFILE *phf, ULONG *pulAction,
                            ULONG cbFile, ULONG ulAttribute, ULONG fsOpenFlags,
                            ULONG fsOpenMode, EAOP2 *peaop2);
APIRET ZYL_DOSENTRY DosQueryFileInfo(HFILE hf, ULONG ulInfoLevel, void *pInfo,
                                     ULONG cbInfoBuf);
APIRET ZYL_DOSENTRY DosSetFileInfo(HFILE hf, ULONG ulInfoLevel, void *pInfo,
                                   ULONG cbInfoBuf);
APIRET ZYL_DOSENTRY DosClose(HFILE hf);

}  // extern "C"

#endif  // ZYLUTIL_OS2_FILE_H
