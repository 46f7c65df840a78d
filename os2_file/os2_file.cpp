// The OS/2 file operations, once for every platform: what each asks of its
// caller, the record's pairs against moments of the local zone, the sizes
// saturated into the record's 32-bit words, and the attribute rule, over
// the narrow interface each platform gives (file_platform.h).  Nothing is
// remembered between calls.
#include <cstdint>
#include <cstring>
#include <ctime>
#include <optional>

#include "civil_time/local_time.h"
#include "os2_file/call_checks.h"
#include "os2_file/file_platform.h"
#include "os2_file/local_pairs.h"
#include "os2_file/os2_file.h"

namespace {

using os2_file::PackedPair;
using os2_file::ResolvedPair;

constexpr ULONG32 kMaxUlong32 = 0xFFFFFFFFu;

// What each step answers for a failure whose error its platform has no OS/2
// code for (file_platform::kNoOs2Code), on every platform alike: an open
// refused as OS/2 refuses any open it cannot make, a query, a set and a
// close refused as OS/2 refuses what it may not do, or a handle it does not
// know.
constexpr APIRET kOpenFailed = ERROR_OPEN_FAILED;
constexpr APIRET kQueryFailed = ERROR_ACCESS_DENIED;
constexpr APIRET kSetFailed = ERROR_ACCESS_DENIED;
constexpr APIRET kCloseFailed = ERROR_INVALID_HANDLE;

APIRET OrStepsOwn(APIRET answer, APIRET steps_own) {
  return answer == file_platform::kNoOs2Code ? steps_own : answer;
}

ULONG32 Saturated(std::uint64_t value) {
  return value > kMaxUlong32 ? kMaxUlong32 : static_cast<ULONG32>(value);
}

APIRET QueryRecord(HFILE file, void *info) {
  file_platform::FileFacts facts;
  const APIRET queried = OrStepsOwn(file_platform::Query(file, &facts), kQueryFailed);
  if (queried != NO_ERROR) return queried;
  // A stamp usually carries one moment in all three pairs: each distinct one
  // is converted once, and its result copied to the pairs alike it.
  const std::optional<std::time_t> moments[3] = {facts.creation, facts.access, facts.write};
  PackedPair pairs[3];
  for (int i = 0; i < 3; ++i) {
    int same = 0;
    while (same < i && moments[same] != moments[i]) ++same;
    pairs[i] = same < i ? pairs[same] : os2_file::PackLocal(moments[i]);
  }
  FILESTATUS3 record{};
  record.fdateCreation = pairs[0].date;
  record.ftimeCreation = pairs[0].time;
  record.fdateLastAccess = pairs[1].date;
  record.ftimeLastAccess = pairs[1].time;
  record.fdateLastWrite = pairs[2].date;
  record.ftimeLastWrite = pairs[2].time;
  record.cbFile = Saturated(facts.size);
  record.cbFileAlloc = Saturated(facts.allocated);
  record.attrFile = facts.read_only ? FILE_READONLY : FILE_NORMAL;
  std::memcpy(info, &record, sizeof record);
  return NO_ERROR;
}

APIRET SetRecord(HFILE file, void *info) {
  FILESTATUS3 record;
  std::memcpy(&record, info, sizeof record);
  // Everything is checked before anything is applied, so a refusal changes
  // nothing.  The attribute is checked against what a query can give, never
  // against the file (see os2_file.h).
  if ((record.attrFile & ~FILE_READONLY) != 0) return ERROR_INVALID_PARAMETER;
  const PackedPair pairs[3] = {{record.fdateCreation, record.ftimeCreation},
                               {record.fdateLastAccess, record.ftimeLastAccess},
                               {record.fdateLastWrite, record.ftimeLastWrite}};
  ResolvedPair resolved[3];
  for (int i = 0; i < 3; ++i) {
    int same = 0;
    while (same < i && !(pairs[same] == pairs[i])) ++same;
    resolved[i] = same < i ? resolved[same] : os2_file::ResolvePair(pairs[i]);
    if (!resolved[i].valid) return ERROR_INVALID_PARAMETER;
  }
  return OrStepsOwn(file_platform::SetTimes(file, resolved[0].moment, resolved[1].moment,
                                            resolved[2].moment),
                    kSetFailed);
}

// What DosQueryFileInfo and DosSetFileInfo both ask of their caller before
// `operation` does the work.
APIRET WithRecordCall(HFILE file, ULONG level, void *record, ULONG length,
                      APIRET (*operation)(HFILE file, void *record)) {
  const APIRET checked = CheckRecordCall(level, record, length);
  return checked != NO_ERROR ? checked : operation(file, record);
}

}  // namespace

extern "C" {

APIRET ZYL_DOSENTRY DosOpen(const char *pszFileName, HFILE *phf, ULONG *pulAction,
                            ULONG /*cbFile*/, ULONG /*ulAttribute*/, ULONG fsOpenFlags,
                            ULONG fsOpenMode, EAOP2 *peaop2) {
  const APIRET checked =
      CheckStampOpen(pszFileName, phf, pulAction, fsOpenFlags, fsOpenMode, peaop2);
  if (checked != NO_ERROR) return checked;
  const APIRET opened = OrStepsOwn(file_platform::OpenToStamp(pszFileName, phf), kOpenFailed);
  if (opened != NO_ERROR) return opened;
  // The zone rule (civil_time/local_time.h): read once the file is open,
  // for the query and the set that follow, rather than by each of them.
  FollowZoneInForce();
  *pulAction = FILE_EXISTED;
  return NO_ERROR;
}

APIRET ZYL_DOSENTRY DosQueryFileInfo(HFILE hf, ULONG ulInfoLevel, void *pInfo,
                                     ULONG cbInfoBuf) {
  return WithRecordCall(hf, ulInfoLevel, pInfo, cbInfoBuf, QueryRecord);
}

APIRET ZYL_DOSENTRY DosSetFileInfo(HFILE hf, ULONG ulInfoLevel, void *pInfo,
                                   ULONG cbInfoBuf) {
  return WithRecordCall(hf, ulInfoLevel, pInfo, cbInfoBuf, SetRecord);
}

APIRET ZYL_DOSENTRY DosClose(HFILE hf) {
  return OrStepsOwn(file_platform::Close(hf), kCloseFailed);
}

}  // extern "C"
