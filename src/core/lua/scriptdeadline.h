#ifndef QUILLON_CORE_SCRIPTDEADLINE_H
#define QUILLON_CORE_SCRIPTDEADLINE_H

#include "core/base/str.h"

struct lua_State;

// How long script code may run before it returns to the program. The outermost run of
// script code (a script file, a script text, a resumed coroutine, a button command) arms
// the deadline for as long as this object lives; runs nested in it keep the outer one.
// The count hook that Watch puts on a state stops the script with a script error once the
// deadline has passed on the platform's clock, or once a quit signal arrived during the
// run. Main thread only.
class TScriptDeadline
{
public:
  // name names the script in the error.
  explicit TScriptDeadline(const str& name);
  ~TScriptDeadline();

  // True for a nested run that starts after the outermost one has overrun: it must not
  // run at all, or it would take every stop of the hook while the code that calls it
  // in a loop goes on.
  bool Refused() const { return mRefused; }

  // Puts the check on a state; the coroutines it creates take it from there.
  static void Watch(lua_State* L);
  // True while script code runs under a deadline.
  static bool IsRunning();
  // The seconds a run may last: the setting kLimitSetting when it is a positive number,
  // else kDefaultSeconds.
  static double LimitSeconds();
  // Where the count of quit signals comes from; null (the default) for none.
  static void SetQuitSignalSource(unsigned (*count)());
  // True once since a run was stopped for a quit signal: the program should end.
  static bool TakeQuitStop();

  static const char* const kLimitSetting;
  static const double kDefaultSeconds;

private:
  TScriptDeadline(const TScriptDeadline&) = delete;
  TScriptDeadline& operator=(const TScriptDeadline&) = delete;

  bool mOutermost;
  bool mRefused;
};

#endif
