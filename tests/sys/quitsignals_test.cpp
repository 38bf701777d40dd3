// SIGINT and SIGTERM: the first one is only counted, for the event source and the script
// host to act on; a second one ends the program at once, killed by that signal.
#include "sys/quitsignals.h"

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

TEST(QuitSignals, TheFirstIsCountedTheSecondEndsTheProgram)
{
  for (int sig : {SIGTERM, SIGINT})
  {
    EXPECT_EXIT(
        {
          sys::InstallQuitSignals();
          unsigned before = sys::QuitSignalCount();
          raise(sig);
          if (sys::QuitSignalCount() != before + 1) _exit(3);
          raise(sig == SIGTERM ? SIGINT : SIGTERM);  // either kind counts as the second
          _exit(4);
        },
        testing::KilledBySignal(sig == SIGTERM ? SIGINT : SIGTERM),
        "A second quit signal: ending at once")
        << sig;
  }
}

}  // namespace
