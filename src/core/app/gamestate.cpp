/*
 * Keeps named string values for the game and its Lua scripts, with handlers that can react to a
 * change, alter what is read or answer queries. The instance and the handler list are static,
 * while the values live in a record owned by the instance. Setting the mute value also drives the
 * sound volume.
 */
#include "core/app/gamestate.h"

#include "core/app/platform.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "lpcdstr.h"
#include "lua.h"
#include "mac/soundmanager.h"

TGameState* TGameStateData::mGameState = nullptr;
std::list<TGameStateHandler*> TGameStateData::mHandlers;

const char* const TGameState::kMute = "mute";

TGameState* TGameState::GetInstance()
{
  // Without a platform nothing is created and the result is null, so callers have to check it.
  if (!TGameStateData::mGameState && TPlatform::GetInstance())
    TGameStateData::mGameState = new TGameState;
  return TGameStateData::mGameState;
}

TGameState::TGameState() : mRecord(new TRecord)
{
  BindScriptGlobals();
}

TGameState::~TGameState()
{
  // The script closures hold this object's address, so they are cut off before anything is torn
  // down.
  LPCD::InvalidateBindings(this);
  std::list<TGameStateHandler*> handlers;
  // The shared list is emptied first, so a handler's destructor that touches it cannot disturb the
  // loop.
  handlers.swap(TGameStateData::mHandlers);
  for (TGameStateHandler* handler : handlers) delete handler;
  delete mRecord;
  mRecord = nullptr;
  // Cleared last: handlers deleted above can still reach this instance and its record.
  if (TGameStateData::mGameState == this) TGameStateData::mGameState = nullptr;
}

void TGameState::BindScriptGlobals()
{
  TWindowManager* wm = TWindowManager::GetInstance();
  TWindowScript* script = wm ? wm->GetScript() : nullptr;
  if (!script) return;
  lua_State* L = script->GetState();
  lua_pushstring(L, "GetState");
  lua_pushdirectclosure(L, this, &TGameState::GetState, 0);
  lua_settable(L, LUA_GLOBALSINDEX);
  lua_pushstring(L, "_SetState");
  // The cast selects the free two-string overload, which finds the instance at call time; the
  // other closures are bound to this object.
  lua_pushdirectclosure(L, static_cast<void (*)(str, str)>(&::SetState), 0);
  lua_settable(L, LUA_GLOBALSINDEX);
  lua_pushstring(L, "QueryMuteGame");
  lua_pushdirectclosure(L, this, &TGameState::QueryMuteGame, 0);
  lua_settable(L, LUA_GLOBALSINDEX);
  lua_pushstring(L, "QueryRestartMode");
  lua_pushdirectclosure(L, this, &TGameState::QueryRestartMode, 0);
  lua_settable(L, LUA_GLOBALSINDEX);
  lua_pushstring(L, "QueryJumpToMenu");
  lua_pushdirectclosure(L, this, &TGameState::QueryJumpToMenu, 0);
  lua_settable(L, LUA_GLOBALSINDEX);
}

void TGameState::SetState(str key, str value)
{
  // A `++' prefix counts up and ignores the value passed: with `score' at 4, `++score' stores 5.
  // The old number is read through GetState, so handlers can influence it.
  if (key.length() >= 2 && key[0] == '+' && key[1] == '+')
  {
    key = key.substr(2);
    value = str::getFormatted("%d", GetState(key).to_int() + 1);
  }
  str& stored = mRecord->states[key];
  // A copy, since stored is a reference about to be overwritten.
  str previous = stored;
  stored = value;

  for (TGameStateHandler* handler : TGameStateData::mHandlers)
  {
    // The value is already stored here. A handler returning true stops the later handlers and the
    // mute step too.
    if (handler->OnSetState(key.c_str(), value.c_str())) return;
  }

  if (!(key == kMute)) return;
  TPlatform* platform = TPlatform::GetInstance();
  TSoundManager* sound = platform ? platform->GetSoundManager() : nullptr;
  if (!sound) return;
  int before = previous.to_int();
  int after = value.to_int();
  // Only a switch between zero and nonzero touches the volume. Going from 1 to 2 does nothing,
  // otherwise the saved volume would be replaced by the muted 0.
  if (before == 0 && after != 0)
  {
    mRecord->savedVolume = sound->GetVolume(-1);
    sound->SetVolume(0);
  }
  else if (before != 0 && after == 0)
  {
    sound->SetVolume(mRecord->savedVolume);
    mRecord->savedVolume = 0;
  }
}

void TGameState::SetState(str key, int value)
{
  SetState(key, str::getFormatted("%d", value));
}

str TGameState::GetState(str key)
{
  // Reading an unknown key adds an empty entry for it.
  str value = mRecord->states[key];
  for (TGameStateHandler* handler : TGameStateData::mHandlers)
  {
    const char* text = handler->OnGetState(key.c_str(), value.c_str());
    // Handlers form a chain, each given the previous one's answer; null becomes an empty string.
    value = text ? str(text) : str();
  }
  return value;
}

bool TGameState::QueryRestartMode()
{
  for (TGameStateHandler* handler : TGameStateData::mHandlers)
  {
    if (handler->QueryRestartMode()) return true;
  }
  return false;
}

bool TGameState::QueryJumpToMenu()
{
  for (TGameStateHandler* handler : TGameStateData::mHandlers)
  {
    if (handler->QueryJumpToMenu()) return true;
  }
  return false;
}

bool TGameState::QueryMuteGame()
{
  // A handler can force muting but not prevent it: without a true answer the mute state decides.
  for (TGameStateHandler* handler : TGameStateData::mHandlers)
  {
    if (handler->QueryMuteGame()) return true;
  }
  return GetState(kMute).to_int() != 0;
}

void TGameState::AddHandler(TGameStateHandler* handler)
{
  // Ownership passes to the game state, whose destructor deletes the handler.
  if (handler) TGameStateData::mHandlers.push_back(handler);
}

void SetState(str key, str value)
{
  if (TGameState* state = TGameState::GetInstance()) state->SetState(key, value);
}
