// What a stamp costs, side by side with what it cannot go below and with what
// a REXX user would otherwise use, in one process over the same files.
//   floor:    the system calls any stamp needs (open, with signals held
//             across it so that one that comes during a lease wait is seen,
//             statx, futimens, close), the look at the zone in force that a
//             stamp right in the local zone needs (with TZ unset a stat of
//             /etc/localtime), and the look for a creation time that can be
//             set (a failed fgetxattr on every file system but NTFS under
//             ntfs-3g): a stamp's own calls, with none of its work between
//   zone:     the zone's look alone
//   creation: the creation time's look alone
//   zylutil:  ZYLSETFILETIMESTAMP of the built module, through the call form
//   interleaved: a stamp and the floor's calls in turn on one file, each
//             timed, the first of the two taking turns: their ratio, with
//             both under whatever the machine does meanwhile (the runs of
//             zylutil and floor above are seconds apart, and the floor's
//             own time moves by more than a tenth from one to the next)
//   regutil:  SysSetFileDateTime of the package shipped with regina, likewise
//   syscall:  one bare system call (getppid), which is what the machine
//             makes every ratio against the floor depend on
// Prints the ratios zylutil/floor and zylutil/regutil after the runs.
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "rexx_boundary/rexx_boundary.h"

namespace {

constexpr int kFilesPerThread = 16;
constexpr int kMaxThreads = 4;

struct Stampable {
  std::string path;
  RXSTRING zyl_args[7];
  RXSTRING regutil_args[3];
};

struct Setup {
  std::string dir;
  std::vector<Stampable> small;  // kFilesPerThread files for each thread
  Stampable large;               // a 5 GiB sparse file
  RexxFunctionHandler *zylutil = nullptr;
  RexxFunctionHandler *regutil = nullptr;
};

Setup setup;

char kDay[] = "15", kMonth[] = "6", kYear[] = "1999", kHour[] = "14", kMinute[] = "30",
     kSecond[] = "58", kDate[] = "1999-06-15", kTime[] = "14:30:58";

RXSTRING Rx(const char *text) {
  return RXSTRING{std::strlen(text), const_cast<char *>(text)};
}

void Prepare(Stampable &file, const std::string &path) {
  file.path = path;
  const char *name = file.path.c_str();
  const RXSTRING zyl[7] = {Rx(name), Rx(kDay), Rx(kMonth), Rx(kYear), Rx(kHour), Rx(kMinute),
                           Rx(kSecond)};
  std::memcpy(file.zyl_args, zyl, sizeof zyl);
  const RXSTRING reg[3] = {Rx(name), Rx(kDate), Rx(kTime)};
  std::memcpy(file.regutil_args, reg, sizeof reg);
}

void MakeFile(const std::string &path, off_t size) {
  const int fd = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
  if (fd < 0 || ftruncate(fd, size) != 0) {
    std::perror(path.c_str());
    std::exit(1);
  }
  close(fd);
}

RexxFunctionHandler *Load(const char *module, const char *entry) {
  void *handle = dlopen(module, RTLD_NOW | RTLD_GLOBAL);
  if (handle == nullptr) {
    std::fprintf(stderr, "cannot load %s: %s\n", module, dlerror());
    std::exit(1);
  }
  auto *function = reinterpret_cast<RexxFunctionHandler *>(dlsym(handle, entry));
  if (function == nullptr) {
    std::fprintf(stderr, "%s has no %s\n", module, entry);
    std::exit(1);
  }
  return function;
}

const Stampable &FileFor(const benchmark::State &state, std::size_t i) {
  const std::size_t base = static_cast<std::size_t>(state.thread_index()) * kFilesPerThread;
  return setup.small[base + i % kFilesPerThread];
}

void ExpectAnswer(benchmark::State &state, RexxULong rc, const RXSTRING &result,
                  const char *wanted) {
  if (rc != 0 || result.strlength != std::strlen(wanted) ||
      std::memcmp(result.strptr, wanted, result.strlength) != 0) {
    state.SkipWithError("the stamp failed");
  }
}

void FloorCalls(benchmark::State &state, const Stampable &file) {
  const timespec times[2] = {{929457058, 0}, {929457058, 0}};
  unsigned char creation[24];
  sigset_t all, caller;
  sigfillset(&all);
  tzset();
  pthread_sigmask(SIG_BLOCK, &all, &caller);
  const int fd = open(file.path.c_str(), O_RDWR | O_CLOEXEC);
  pthread_sigmask(SIG_SETMASK, &caller, nullptr);
  struct statx status;
  if (fd < 0 || statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &status) != 0 ||
      fgetxattr(fd, "system.ntfs_times", creation, sizeof creation) >= 0 ||
      futimens(fd, times) != 0) {
    state.SkipWithError("the floor's system calls failed");
  }
  close(fd);
}

void Floor(benchmark::State &state) {
  std::size_t i = 0;
  for (auto _ : state) FloorCalls(state, FileFor(state, i++));
  state.SetItemsProcessed(state.iterations());
}

void ZoneCheck(benchmark::State &state) {
  for (auto _ : state) tzset();
}

void CreationCheck(benchmark::State &state) {
  const int fd = open(setup.small[0].path.c_str(), O_RDONLY | O_CLOEXEC);
  unsigned char creation[24];
  for (auto _ : state) {
    benchmark::DoNotOptimize(fgetxattr(fd, "system.ntfs_times", creation, sizeof creation));
  }
  close(fd);
}

void SystemCall(benchmark::State &state) {
  for (auto _ : state) benchmark::DoNotOptimize(syscall(SYS_getppid));
}

void CallOnce(benchmark::State &state, RexxFunctionHandler *function, const Stampable &file,
              bool zyl) {
  char buffer[256];
  RXSTRING result{sizeof buffer, buffer};
  RXSTRING args[7];
  std::memcpy(args, zyl ? file.zyl_args : file.regutil_args, sizeof(RXSTRING) * (zyl ? 7 : 3));
  const RexxULong rc = function(zyl ? "ZYLSETFILETIMESTAMP" : "SYSSETFILEDATETIME", zyl ? 7 : 3,
                                args, "SESSION", &result);
  ExpectAnswer(state, rc, result, "0");
}

void Call(benchmark::State &state, RexxFunctionHandler *function, const Stampable *only,
          bool zyl) {
  std::size_t i = 0;
  for (auto _ : state) CallOnce(state, function, only != nullptr ? *only : FileFor(state, i++), zyl);
  state.SetItemsProcessed(state.iterations());
}

void Interleaved(benchmark::State &state) {
  using Clock = std::chrono::steady_clock;
  Clock::duration stamping{}, floor{};
  std::size_t i = 0;
  for (auto _ : state) {
    const Stampable &file = FileFor(state, i);
    const bool stamp_first = (i++ & 1) == 0;
    for (int turn = 0; turn < 2; ++turn) {
      const bool stamp = (turn == 0) == stamp_first;
      const Clock::time_point start = Clock::now();
      if (stamp) {
        CallOnce(state, setup.zylutil, file, true);
      } else {
        FloorCalls(state, file);
      }
      (stamp ? stamping : floor) += Clock::now() - start;
    }
  }
  if (floor.count() > 0) {
    state.counters["zylutil_per_floor"] =
        static_cast<double>(stamping.count()) / static_cast<double>(floor.count());
  }
}

void Zylutil(benchmark::State &state) { Call(state, setup.zylutil, nullptr, true); }
void Regutil(benchmark::State &state) { Call(state, setup.regutil, nullptr, false); }
void ZylutilLargeFile(benchmark::State &state) { Call(state, setup.zylutil, &setup.large, true); }

// Keeps each run's time per call (nanoseconds) and rate, for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colour only for a terminal: a log or a pipe gets plain text.
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

  bool ReportContext(const Context &context) override {
    // Debian's Google Benchmark is built without NDEBUG and warns of it on
    // every run; the loops measured are compiled here, with this build's
    // flags, so the warning is put in those terms.
    std::ostringstream text;
    std::ostream &errors = GetErrorStream();
    SetErrorStream(&text);
    const bool ok = ConsoleReporter::ReportContext(context);
    SetErrorStream(&errors);
    std::istringstream lines(text.str());
    for (std::string line; std::getline(lines, line);) {
      if (line.find("Library was built as DEBUG") != std::string::npos) {
        line = "(Google Benchmark's own library is a debug build; the loops timed here are not)";
      }
      errors << line << '\n';
    }
    return ok;
  }

  // A run that gave up: Google Benchmark 1.8 replaced the flag (1.7's, on
  // Debian 12) by a kind of skip (1.9's, on Debian 13); whichever this one has.
  template <typename R>
  static auto GaveUp(const R &run, int) -> decltype(static_cast<bool>(run.skipped)) {
    return static_cast<bool>(run.skipped);
  }
  template <typename R>
  static bool GaveUp(const R &run, long) {
    return run.error_occurred;
  }

  void ReportRuns(const std::vector<Run> &runs) override {
    // With repetitions, the median stands for the run; without, the one run.
    for (const Run &run : runs) {
      if (GaveUp(run, 0)) continue;
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (!single && !median) continue;
      const std::string name = run.run_name.str();
      seconds_per_call_[name] = run.GetAdjustedRealTime() * (run.threads > 1 ? run.threads : 1);
      auto rate = run.counters.find("items_per_second");
      if (rate != run.counters.end()) rate_[name] = rate->second.value;
      auto interleaved = run.counters.find("zylutil_per_floor");
      if (interleaved != run.counters.end()) interleaved_ratio_ = interleaved->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const {
    const char *zone = std::getenv("TZ");
    std::printf("\nTZ %s%s%s\n", zone != nullptr ? "= \"" : "unset", zone != nullptr ? zone : "",
                zone != nullptr ? "\"" : "");
    const auto bare = seconds_per_call_.find("SystemCall");
    if (bare != seconds_per_call_.end()) {
      std::printf("%-28s %6.3f us  (no target: the machine's own cost of entering the kernel)\n",
                  "one bare system call", bare->second / 1e3);
    }
    const auto zone_check = seconds_per_call_.find("ZoneCheck");
    if (zone_check != seconds_per_call_.end()) {
      std::printf("%-28s %6.3f us  (no target: part of the floor; a stat with TZ unset)\n",
                  "the zone check", zone_check->second / 1e3);
    }
    const auto creation_check = seconds_per_call_.find("CreationCheck");
    if (creation_check != seconds_per_call_.end()) {
      std::printf("%-28s %6.3f us  (no target: part of the floor; fails where none can be set)\n",
                  "the creation time's look", creation_check->second / 1e3);
    }
    AtMost("zylutil / floor", "Zylutil", "Floor", 1.15);
    if (interleaved_ratio_ > 0) {
      std::printf("%-28s %6.3f  (target at most 1.15: %s)\n", "zylutil / floor, in turn",
                  interleaved_ratio_, interleaved_ratio_ <= 1.15 ? "within it here" : "above it here");
    }
    AtMost("zylutil / regutil", "Zylutil", "Regutil", 0.60);
    AtMost("5 GiB file / 1-byte file", "ZylutilLargeFile", "Zylutil", 1.05);
    // The floor's own scaling is the ceiling for the stamp's: what the kernel
    // and the file system allow four threads on this machine.
    const double floor_scaling = Scaling("Floor");
    const double scaling = Scaling("Zylutil");
    if (floor_scaling > 0) {
      std::printf("%-28s %6.3f  (no target: the ceiling for the stamp's)\n",
                  "floor, 4 threads / 1", floor_scaling);
    }
    if (scaling > 0) {
      const unsigned cores = std::thread::hardware_concurrency();
      std::printf("%-28s %6.3f  (target at least 3: %s)\n", "zylutil, 4 threads / 1", scaling,
                  cores < 4 ? "not measurable with fewer than 4 cores"
                  : scaling >= 3                     ? "within it here"
                                                     : "below it here");
    }
    std::printf("Every figure depends on the machine: the cost of a system call, free cores, "
                "the file system and other load (docs/benchmarks.md).\n");
  }

 private:
  void AtMost(const char *label, const std::string &top, const std::string &bottom,
              double target) const {
    const auto t = seconds_per_call_.find(top);
    const auto b = seconds_per_call_.find(bottom);
    if (t == seconds_per_call_.end() || b == seconds_per_call_.end()) return;
    const double ratio = t->second / b->second;
    std::printf("%-28s %6.3f  (target at most %.2f: %s)\n", label, ratio, target,
                ratio <= target ? "within it here" : "above it here");
  }

  // Stamps per second with 4 threads against 1; 0 when either is missing.
  double Scaling(const std::string &name) const {
    const auto one = rate_.find(name + "/real_time/threads:1");
    const auto four = rate_.find(name + "/real_time/threads:4");
    if (one == rate_.end() || four == rate_.end()) return 0;
    return four->second / one->second;
  }

  std::map<std::string, double> seconds_per_call_;
  std::map<std::string, double> rate_;
  double interleaved_ratio_ = 0;
};

}  // namespace

int main(int argc, char **argv) {
  const char *module = std::getenv("ZYLUTIL_MODULE");
  const char *regutil = std::getenv("REGUTIL_MODULE");
  // regutil first: it brings the host's library, which the module resolves
  // its registration calls against.
  setup.regutil = Load(regutil != nullptr ? regutil : ZYL_REGUTIL_PATH, "syssetfiledatetime");
  setup.zylutil = Load(module != nullptr ? module : ZYL_MODULE_PATH, "ZYLSETFILETIMESTAMP");

  // Google Benchmark's flags first: --help ends the program there, before
  // any scratch file (a 5 GiB sparse one among them) is made.
  benchmark::Initialize(&argc, argv);
  const char *tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/zylutil-bench-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return 1;
  setup.dir = pattern;
  setup.small.resize(kFilesPerThread * kMaxThreads);
  for (std::size_t i = 0; i < setup.small.size(); ++i) {
    Prepare(setup.small[i], setup.dir + "/small-" + std::to_string(i));
    MakeFile(setup.small[i].path, 1);
  }
  Prepare(setup.large, setup.dir + "/large");
  MakeFile(setup.large.path, off_t{5} << 30);

  benchmark::RegisterBenchmark("SystemCall", SystemCall);
  benchmark::RegisterBenchmark("ZoneCheck", ZoneCheck);
  benchmark::RegisterBenchmark("CreationCheck", CreationCheck);
  benchmark::RegisterBenchmark("Floor", Floor);
  benchmark::RegisterBenchmark("Zylutil", Zylutil);
  benchmark::RegisterBenchmark("Interleaved", Interleaved);
  benchmark::RegisterBenchmark("Regutil", Regutil);
  benchmark::RegisterBenchmark("ZylutilLargeFile", ZylutilLargeFile);
  benchmark::RegisterBenchmark("Floor", Floor)->Threads(1)->Threads(4)->UseRealTime();
  benchmark::RegisterBenchmark("Zylutil", Zylutil)->Threads(1)->Threads(4)->UseRealTime();

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();

  for (const Stampable &file : setup.small) unlink(file.path.c_str());
  unlink(setup.large.path.c_str());
  rmdir(setup.dir.c_str());
  return 0;
}
