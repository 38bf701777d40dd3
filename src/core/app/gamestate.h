#ifndef QUILLON_CORE_GAMESTATE_H
#define QUILLON_CORE_GAMESTATE_H

#include <list>
#include <map>

#include "core/app/gamestatehandler.h"
#include "core/base/str.h"

class TGameState;

// The statics of the channel.
struct TGameStateData
{
  static TGameState* mGameState;
  // In registration order; the channel owns them.
  static std::list<TGameStateHandler*> mHandlers;
};

// The process-wide store of named text states. Every change is offered first to the
// registered handlers, which may take it and may rewrite what a read returns.
class TGameState
{
public:
  static const char* const kMute;

  // The store, created on first use once the platform exists; null before.
  static TGameState* GetInstance();
  virtual ~TGameState();

  // A key beginning with "++" counts the shortened key up by one.
  void SetState(str key, str value);
  void SetState(str key, int value);
  // An unknown key reads as "" and is added with that value.
  str GetState(str key);
  bool QueryRestartMode();
  bool QueryJumpToMenu();
  bool QueryMuteGame();

  // The channel owns the handler from now on.
  static void AddHandler(TGameStateHandler* handler);

private:
  TGameState();
  TGameState(const TGameState&) = delete;
  TGameState& operator=(const TGameState&) = delete;

  void BindScriptGlobals();

  struct TRecord
  {
    std::map<str, str> states;
    float savedVolume = 0;
  };
  TRecord* mRecord;
};

// Sets a state on the store, creating it when the platform exists.
void SetState(str key, str value);

#endif
