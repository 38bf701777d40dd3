#include "core/lua/scriptdeadline.h"

#include <cstdlib>

#include "core/base/clock.h"
#include "core/base/config.h"
#include "core/base/log.h"
#include "lauxlib.h"
#include "lua.h"

const char* const TScriptDeadline::kLimitSetting = "scripttimelimit";
const double TScriptDeadline::kDefaultSeconds = 5.0;

namespace {

// Instructions between two looks at the clock: often enough to stop within a fraction of
// a millisecond, rarely enough to cost nothing measurable.
const int kCheckEvery = 10000;

int gDepth = 0;
unsigned gStart = 0;
unsigned gLimitMs = 0;
double gLimitSeconds = 0;
unsigned gArmedSignals = 0;
str gName;
unsigned (*gQuitSignals)() = nullptr;
bool gQuitStop = false;
str gBadSetting;

// The position of the innermost script code running, as an error message starts it.
void PushWhere(lua_State* L)
{
  lua_Debug ar;
  for (int level = 0; lua_getstack(L, level, &ar); ++level)
  {
    lua_getinfo(L, "Sl", &ar);
    if (ar.currentline > 0)
    {
      lua_pushfstring(L, "%s:%d: ", ar.short_src, ar.currentline);
      return;
    }
  }
  lua_pushliteral(L, "");
}

bool QuitSignalled()
{
  return gQuitSignals && gQuitSignals() > gArmedSignals;
}

bool Late()
{
  // Without a platform the clock stands at 0 and the deadline never passes.
  return TClock::PlatformTime() - gStart >= gLimitMs;
}

void Check(lua_State* L, lua_Debug*)
{
  if (gDepth == 0) return;
  bool quit = QuitSignalled();
  bool late = !quit && Late();
  if (!quit && !late) return;
  PushWhere(L);
  if (quit)
  {
    gQuitStop = true;
    lua_pushfstring(L, "script %s stopped: the program was asked to quit", gName.c_str());
  }
  else
  {
    str text = str::getFormatted("script %s ran for more than %g seconds and was stopped",
                                 gName.c_str(), gLimitSeconds);
    lua_pushstring(L, text.c_str());
  }
  lua_concat(L, 2);
  lua_error(L);
}

}  // namespace

TScriptDeadline::TScriptDeadline(const str& name) : mOutermost(gDepth == 0), mRefused(false)
{
  ++gDepth;
  if (!mOutermost)
  {
    mRefused = QuitSignalled() || Late();
    return;
  }
  gName = name;
  gLimitSeconds = LimitSeconds();
  gLimitMs = unsigned(gLimitSeconds * 1000.0 + 0.5);
  if (gLimitMs == 0) gLimitMs = 1;
  gStart = TClock::PlatformTime();
  gArmedSignals = gQuitSignals ? gQuitSignals() : 0;
}

TScriptDeadline::~TScriptDeadline()
{
  --gDepth;
}

void TScriptDeadline::Watch(lua_State* L)
{
  lua_sethook(L, Check, LUA_MASKCOUNT, kCheckEvery);
}

bool TScriptDeadline::IsRunning()
{
  return gDepth > 0;
}

double TScriptDeadline::LimitSeconds()
{
  str text = TConfig::Get(kLimitSetting, str());
  if (text.length() == 0) return kDefaultSeconds;
  char* end = nullptr;
  double seconds = std::strtod(text.c_str(), &end);
  // Up to a day; anything else is a mistake in the settings.
  if (end == text.c_str() || *end != 0 || !(seconds > 0 && seconds <= 86400))
  {
    if (text != gBadSetting)
    {
      WriteDbg("Setting %s: \"%s\" is not a number of seconds; using %g", kLimitSetting,
               text.c_str(), kDefaultSeconds);
      gBadSetting = text;
    }
    return kDefaultSeconds;
  }
  return seconds;
}

void TScriptDeadline::SetQuitSignalSource(unsigned (*count)())
{
  gQuitSignals = count;
}

bool TScriptDeadline::TakeQuitStop()
{
  bool stopped = gQuitStop;
  gQuitStop = false;
  return stopped;
}
