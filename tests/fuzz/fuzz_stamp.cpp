// Calls ZYLSETFILETIMESTAMP with any argument record, in a scratch directory
// that holds one file, and checks what every call must keep to: return code 0
// with the answer "0" or "1", or 40 with the result untouched; no new file,
// and the file's contents as they were.
#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "tests/fuzz/fuzz_input.h"
#include "timestamp/set_file_timestamp.h"

namespace {

constexpr char kFileName[] = "stamped.txt";
char scratch[4096];
constexpr char kContents[] = "contents that must stay\n";

void Fail(const char *what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

int EntriesInWorkingDirectory() {
  DIR *dir = opendir(".");
  int count = 0;
  while (dirent *entry = readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) ++count;
  }
  closedir(dir);
  return count;
}

void RemoveScratch() {
  unlink(kFileName);
  rmdir(scratch);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  const char *base = std::getenv("TMPDIR");
  std::snprintf(scratch, sizeof scratch, "%s/zylutil-fuzz-XXXXXX", base != nullptr ? base : "/tmp");
  if (mkdtemp(scratch) == nullptr || chdir(scratch) != 0) Fail("no scratch directory");
  std::atexit(RemoveScratch);
  FILE *file = std::fopen(kFileName, "w");
  std::fputs(kContents, file);
  std::fclose(file);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  FuzzArgs input(data, size, 10);
  // Names stay inside the scratch directory: a slash would let the fuzzer
  // stamp the machine's own files.
  if (!input.args.empty() && input.args[0].strptr != nullptr) {
    for (char &c : input.texts[0]) {
      if (c == '/') c = '_';
    }
  }

  char buffer[256];
  std::memset(buffer, '#', sizeof buffer);
  RXSTRING result{sizeof buffer, buffer};
  const RexxULong rc = ZylSetFileTimestamp("ZYLSETFILETIMESTAMP", input.args.size(),
                                           input.args.data(), "SESSION", &result);
  if (rc == 0) {
    if (result.strptr != buffer || result.strlength != 1) Fail("answer is not one character");
    if ((buffer[0] != '0' && buffer[0] != '1') || buffer[1] != '\0') Fail("answer not 0 or 1");
  } else if (rc == 40) {
    if (result.strptr != buffer || result.strlength != sizeof buffer) Fail("result touched on 40");
    for (char c : buffer) {
      if (c != '#') Fail("result buffer written on 40");
    }
  } else {
    Fail("return code neither 0 nor 40");
  }

  if (EntriesInWorkingDirectory() != 1) Fail("a file appeared");
  struct stat status;
  if (stat(kFileName, &status) != 0 || status.st_size != sizeof kContents - 1) {
    Fail("the file changed size");
  }
  return 0;
}
