/*
 * Connects the player selection window with its Lua script. SetPlayerChoices hands the current
 * user, the player count and the names to a script function, and the selection is read back from
 * whichever button is on. Four methods are bound for the script to call, and the selection at
 * opening is kept so that UserChanged can compare against it.
 */
#include "screens/chooseplayer.h"

#include <algorithm>

#include "core/ui/button.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "foundation/settings.h"
#include "lua.h"
#include "mac/debug.h"

const char* const TChoosePlayer::kUpdateFunction = "UpdatePlayerChoices";

TWindow* TChoosePlayerDynamicCreate()
{
  return new TChoosePlayer;
}

TChoosePlayer::TChoosePlayer() : mSelectedAtOpen(-1), mBinder(this)
{
  mBinder("SetPlayerChoices", &TChoosePlayer::SetPlayerChoices)
         ("GetCurrentSelectedUser", &TChoosePlayer::GetCurrentSelectedUser)
         ("GetSelectedPlayerName", &TChoosePlayer::GetSelectedPlayerName)
         ("UserChanged", &TChoosePlayer::UserChanged);
}

TChoosePlayer::~TChoosePlayer()
{
  mBinder.UnbindAll();
}

void TChoosePlayer::PostChildrenInit(TWindowStyle& style)
{
  TWindow::PostChildrenInit(style);
  SetPlayerChoices();
  // Taken after the script function has run, so a selection made by it counts as the starting one.
  mSelectedAtOpen = GetCurrentSelectedUser();
}

void TChoosePlayer::SetPlayerChoices()
{
  TSettings* settings = TSettings::GetInstance();
  TWindowManager* windows = TWindowManager::GetInstance();
  TWindowScript* script = windows ? windows->GetScript() : nullptr;
  if (!settings || !script) return;
  lua_State* L = script->GetState();
  // The stack height is restored on both ways out below, whatever was left on it.
  int top = lua_gettop(L);
  lua_getglobal(L, kUpdateFunction);
  if (!lua_isfunction(L, -1))
  {
    lua_settop(L, top);
    WriteDbg("The player list's script has no %s", kUpdateFunction);
    return;
  }
  int players = settings->GetNumUsers();
  lua_pushnumber(L, settings->GetCurrentUser());
  // The count is the full number of players, while the table of names stops at kMaxChoices.
  lua_pushnumber(L, players);
  lua_newtable(L);
  int shown = std::min(players, kMaxChoices);
  for (int i = 0; i < shown; ++i)
  {
    str name = settings->GetUserName(i);
    lua_pushstring(L, name.c_str());
    // Lua tables start at 1, so user 0 lands at index 1.
    lua_rawseti(L, -2, i + 1);
  }
  // A failing function is logged by the script host; its message must not stay behind.
  script->RunFunction(3, 0);
  lua_settop(L, top);
}

// The first button that is on wins; missing ones are skipped, and -1 means none is on.
int TChoosePlayer::GetCurrentSelectedUser()
{
  for (int i = 0; i < kMaxChoices; ++i)
  {
    TWindow* w = GetChildWindow(str::getFormatted("button%d", i), -1);
    TButton* button = w ? w->GetCast<TButton>() : nullptr;
    if (button && (button->GetButtonFlags() & TButton::kOn)) return i;
  }
  return -1;
}

str TChoosePlayer::GetSelectedPlayerName()
{
  TSettings* settings = TSettings::GetInstance();
  int chosen = GetCurrentSelectedUser();
  return settings && chosen >= 0 ? settings->GetUserName(chosen) : str();
}

bool TChoosePlayer::UserChanged()
{
  return GetCurrentSelectedUser() != mSelectedAtOpen;
}
