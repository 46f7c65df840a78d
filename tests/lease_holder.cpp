// Holds a read lease on a file for the checks that run a REXX host against a
// leased file, as a file server holds one for a client.  Prints "leased"
// once it holds it, and "told" each time the kernel tells it to let go.
//   keeps:       never lets go of its own, but 10 s after the first notice,
//                so that a stamp that should have ended on a signal shows
//                as stamped rather than hanging the check;
//   relets MS:   lets go 40 ms after each notice and takes a new lease MS
//                later, every time.
// Ends on SIGTERM, and with the check that started it.
// Usage: lease_holder FILE keeps | lease_holder FILE relets MS
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

volatile sig_atomic_t told = 0, stop = 0;

void Say(const char *text) {
  if (write(STDOUT_FILENO, text, std::strlen(text)) < 0) _exit(3);
}

}  // namespace

int main(int argc, char **argv) {
  const bool keeps = argc == 3 && std::strcmp(argv[2], "keeps") == 0;
  if (!keeps && !(argc == 4 && std::strcmp(argv[2], "relets") == 0)) return 2;
  const int relets_after_ms = keeps ? 0 : std::atoi(argv[3]);
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  const int held = open(argv[1], O_RDONLY | O_CLOEXEC);
  struct sigaction action {};
  action.sa_handler = [](int) {
    told = 1;
    Say("told\n");
  };
  sigaction(SIGIO, &action, nullptr);
  action.sa_handler = [](int) { stop = 1; };
  sigaction(SIGTERM, &action, nullptr);
  if (held < 0 || fcntl(held, F_SETLEASE, F_RDLCK) != 0) return 1;
  Say("leased\n");
  while (!stop) {
    if (!told) {
      usleep(1000);
    } else if (keeps) {
      for (int ms = 0; ms < 10000 && !stop; ++ms) usleep(1000);
      fcntl(held, F_SETLEASE, F_UNLCK);
      while (!stop) pause();
    } else {
      usleep(40000);
      told = 0;
      fcntl(held, F_SETLEASE, F_UNLCK);
      usleep(static_cast<useconds_t>(relets_after_ms) * 1000);
      // Refused while the stamp holds the file open.
      while (!stop && fcntl(held, F_SETLEASE, F_RDLCK) != 0) usleep(200);
    }
  }
  return 0;
}
