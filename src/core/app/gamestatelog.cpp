/*
 * Passes each reported change on to a state log, and registers itself only when the environment
 * supplies one.
 */
#include "core/app/gamestatelog.h"

#include "core/app/gamestate.h"
#include "sys/statelog.h"

TGameStateLog::TGameStateLog(std::unique_ptr<sys::TStateLog> log) : mLog(std::move(log)) {}

TGameStateLog::~TGameStateLog() {}

bool TGameStateLog::OnSetState(const char* key, const char* value)
{
  if (mLog) mLog->Write(key, value);
  return false;
}

bool TGameStateLog::InstallFromEnvironment()
{
  std::unique_ptr<sys::TStateLog> log = sys::TStateLog::FromEnvironment();
  if (!log) return false;
  // The log moves into the handler, which the channel then owns.
  TGameState::AddHandler(new TGameStateLog(std::move(log)));
  return true;
}
