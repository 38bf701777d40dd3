#ifndef QUILLON_CORE_SCRIPT_H
#define QUILLON_CORE_SCRIPT_H

#include <vector>

#include "core/base/animtask.h"
#include "core/base/color.h"
#include "core/lua/luaobjectwrapper.h"
#include "core/lua/luatable.h"
#include "core/lua/luathread.h"
#include "core/base/str.h"

struct lua_State;

// Runs scripts on one state (or one coroutine thread of a state) with uniform error
// reporting. A script whose main chunk returns a function has it run as a coroutine,
// resumed by this task until it finishes. The owner hands the task to a task list.
class TScript : public TAnimTask
{
public:
  // Uses L, or opens a new state when L is null (and then closes it when deleted).
  explicit TScript(lua_State* L = nullptr);
  ~TScript() override;

  // The task's step: resumes the coroutine; pauses the task once it no longer waits.
  bool Animate() override;
  // Offered a function (on the top of the stack) while the state is suspended; this
  // version pops it and declines.
  virtual bool InjectFunction();

  // Libraries, the error reporter and the support globals.
  void LuaInit();
  // Runs the function below the nargs arguments on the top; 0 or the failed status.
  int RunFunction(int nargs, int nresults);
  bool RunScript(str file);
  void DoLuaString(str text, int length = -1, int nresults = 0);
  int Resume(int nargs);
  // True while the state is suspended inside a yield.
  bool CoroutineActive(int unused = 0);
  // A new host on a new coroutine thread of this state; the caller owns it.
  TScript* NewThread();

  void SetGlobalString(str name, str value);
  str PopString();
  TColor PopColor();
  void DeferDeleteTable(TLuaTable* table);

  lua_State* GetState() const { return mState; }

  // The search path handed to the compiler by RunScript.
  static str mLuaPath;

private:
  TScript(const TScript&) = delete;
  TScript& operator=(const TScript&) = delete;

  void DeleteDeferred();
  // Calls the function on the top (with its nargs arguments) protected; an error inside
  // it is logged with what.
  void CallHandler(int nargs, const char* what);

  lua_State* mState;
  TLuaThread* mThread;
  std::vector<TLuaTable*> mDeferred;
  // The host that made this one by NewThread; _SCRIPT falls back to it.
  TScript* mCreator;
  // The script file run last, whose coroutine the host resumes; names it in errors.
  str mScriptName;
};

#endif
