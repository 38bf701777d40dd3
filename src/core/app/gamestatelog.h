#ifndef QUILLON_CORE_GAMESTATELOG_H
#define QUILLON_CORE_GAMESTATELOG_H

#include <memory>

#include "core/app/gamestatehandler.h"

namespace sys {
class TStateLog;
}

// An observer that writes every change of the game-state channel to the state log of the
// test hook (sys/statelog.h); it never takes a change.
class TGameStateLog : public TGameStateHandler
{
public:
  explicit TGameStateLog(std::unique_ptr<sys::TStateLog> log);
  ~TGameStateLog() override;

  bool OnSetState(const char* key, const char* value) override;

  // Registers a log on the channel when the environment names one; false otherwise.
  static bool InstallFromEnvironment();

private:
  std::unique_ptr<sys::TStateLog> mLog;
};

#endif
