#include "sys/quitsignals.h"

#include <signal.h>
#include <unistd.h>

namespace sys {

namespace {

volatile sig_atomic_t gQuitSignals = 0;

void OnQuitSignal(int sig)
{
  if (gQuitSignals > 0)
  {
    // Only async-signal-safe calls here: the program ends as if the signal had not been
    // caught.
    static const char kLine[] = "A second quit signal: ending at once.\n";
    ssize_t written = write(2, kLine, sizeof(kLine) - 1);
    (void)written;
    signal(sig, SIG_DFL);
    raise(sig);
    return;
  }
  gQuitSignals = gQuitSignals + 1;
}

}  // namespace

void InstallQuitSignals()
{
  struct sigaction action = {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

unsigned QuitSignalCount()
{
  return unsigned(gQuitSignals);
}

}  // namespace sys
