#include "core/lua/script.h"

#include <cstring>

#include "core/io/file.h"
#include "core/asset/scriptcode.h"
#include "core/asset/scriptfilereader.h"
#include "core/lua/scriptdeadline.h"
#include "lauxlib.h"
#include "lcostate.h"
#include "lpcdstr.h"
#include "lua.h"
#include "lualib.h"
#include "core/base/log.h"

str TScript::mLuaPath = "assets/?;?;../?;../../?";

namespace {

const char* const kDumpTableText =
  "_accumulated_table_data = ''\n"
  "function _Internal_DumpEntry(key, value, indent)\n"
  "  local pad = string.rep(' ', indent)\n"
  "  if type(value) == 'table' then\n"
  "    _accumulated_table_data = _accumulated_table_data .. pad .. tostring(key) .. ' -> {\\n'\n"
  "    _Internal_DumpTable(value, indent + 2)\n"
  "    _accumulated_table_data = _accumulated_table_data .. pad .. '}\\n'\n"
  "  else\n"
  "    _accumulated_table_data = _accumulated_table_data .. pad .. tostring(key) .. ' -> ' ..\n"
  "      tostring(value) .. '\\n'\n"
  "  end\n"
  "end\n"
  "function _Internal_DumpTable(t, indent)\n"
  "  if indent > 10 then\n"
  "    _accumulated_table_data = _accumulated_table_data .. string.rep(' ', indent) .. '...\\n'\n"
  "    return\n"
  "  end\n"
  "  table.foreach(t, function(k, v) _Internal_DumpEntry(k, v, indent) end)\n"
  "end\n"
  "function DumpTable(t)\n"
  "  _accumulated_table_data = ''\n"
  "  _Internal_DumpTable(t, 2)\n"
  "  DebugOut('Dump Table: \\n' .. _accumulated_table_data)\n"
  "  _accumulated_table_data = ''\n"
  "end\n";

const char* const kGetClosureText =
  "function GetClosure( f, ... ) return function() return f( arg[1], arg[2], arg[3], arg[4], "
  "arg[5], arg[6] ); end; end";

int Alert(lua_State* L)
{
  const char* text = lua_tostring(L, -1);
  if (text)
    WriteDbg("Lua error: %s", text);
  else
    WriteDbg("Lua error: (%s)", lua_typename(L, lua_type(L, -1)));
  return 0;
}

// The error handler of every protected call: the global _ALERT, run protected itself, so
// that a reporter that fails (or is gone) is logged instead of recursing or panicking.
int ProtectedAlert(lua_State* L)
{
  int top = lua_gettop(L);
  lua_getglobal(L, "_ALERT");
  if (top > 0)
    lua_pushvalue(L, top);
  else
    lua_pushnil(L);
  if (lua_pcall(L, 1, 0, 0) != 0)
  {
    const char* text = lua_tostring(L, -1);
    WriteDbg("Lua error in _ALERT: %s", text ? text : "(no message)");
  }
  lua_settop(L, top);
  return 0;
}

// Scripts may print through it; the output goes nowhere.
void DebugOut(str) {}

}  // namespace

TScript::TScript(lua_State* L)
  : TAnimTask(nullptr), mState(L), mThread(nullptr), mCreator(nullptr), mScriptName("script")
{
  Pause();
  InstallScriptFileReader();
  if (!mState) mState = lua_open();
  TScriptDeadline::Watch(mState);
  LuaInit();
}

TScript::~TScript()
{
  DeleteDeferred();
  if (mThread)
  {
    // _SCRIPT must not keep naming a deleted host.
    lua_getglobal(mState, "_SCRIPT");
    bool named = lua_touserdata(mState, -1) == this;
    lua_pop(mState, 1);
    if (named)
    {
      lua_pushstring(mState, "_SCRIPT");
      if (mCreator)
        lua_pushlightuserdata(mState, mCreator);
      else
        lua_pushnil(mState);
      lua_settable(mState, LUA_GLOBALSINDEX);
    }
    delete mThread;
  }
  else
  {
    lua_close(mState);
  }
}

void TScript::LuaInit()
{
  int top = lua_gettop(mState);
  luaopen_base(mState);
  lua_settop(mState, top);
  luaopen_string(mState);
  lua_settop(mState, top);
  luaopen_table(mState);
  lua_settop(mState, top);

  lua_register(mState, "_ALERT", Alert);
  lua_pushstring(mState, "DebugOut");
  lua_pushdirectclosure(mState, &DebugOut, 0);
  lua_settable(mState, LUA_GLOBALSINDEX);
  lua_pushstring(mState, "_SCRIPT");
  lua_pushlightuserdata(mState, this);
  lua_settable(mState, LUA_GLOBALSINDEX);

  // Compiled once per state and kept in its registry: every coroutine of an animation
  // runs this again, and compiling it each time was most of making one.
  lua_pushlightuserdata(mState, const_cast<char*>(kDumpTableText));
  lua_rawget(mState, LUA_REGISTRYINDEX);
  if (lua_isfunction(mState, -1))
  {
    // Run in this thread's globals, as a fresh compile would be.
    lua_pushvalue(mState, LUA_GLOBALSINDEX);
    lua_setfenv(mState, -2);
    RunFunction(0, 0);
  }
  else
  {
    lua_pop(mState, 1);
    if (luaL_loadbuffer(mState, kDumpTableText, strlen(kDumpTableText), "DumpTable") == 0)
    {
      lua_pushlightuserdata(mState, const_cast<char*>(kDumpTableText));
      lua_pushvalue(mState, -2);
      lua_rawset(mState, LUA_REGISTRYINDEX);
      RunFunction(0, 0);
    }
    else
    {
      CallHandler(0, "DumpTable");
    }
  }
  lua_settop(mState, top);
}

void TScript::DeleteDeferred()
{
  // A deletion may defer further tables; take the list first.
  while (!mDeferred.empty())
  {
    std::vector<TLuaTable*> tables;
    tables.swap(mDeferred);
    for (TLuaTable* t : tables) delete t;
  }
}

void TScript::CallHandler(int nargs, const char* what)
{
  TScriptDeadline run(what);
  if (run.Refused())
  {
    lua_pop(mState, nargs + 1);
    return;
  }
  // The function sits below its arguments; a failed load leaves a message instead.
  if (!lua_isfunction(mState, -(nargs + 1)))
  {
    const char* text = lua_tostring(mState, -1);
    WriteDbg("Lua error in %s: %s", what, text ? text : "(no message)");
    lua_pop(mState, nargs + 1);
    return;
  }
  if (lua_pcall(mState, nargs, 0, 0) != 0)
  {
    const char* text = lua_tostring(mState, -1);
    WriteDbg("Lua error in %s: %s", what, text ? text : "(no message)");
    lua_pop(mState, 1);
  }
}

int TScript::RunFunction(int nargs, int nresults)
{
  TScriptDeadline run(mScriptName);
  DeleteDeferred();
  lua_State* L = mState;
  if (run.Refused())
  {
    // As a failed call: the function and its arguments give way to a nil error value.
    lua_pop(L, nargs + 1);
    lua_pushnil(L);
    return LUA_ERRRUN;
  }

  if (CoroutineActive() && nresults <= 1)
  {
    // The suspended stack cannot take the call directly: wrap it in a closure and offer
    // it to the waiting script.
    lua_pushcfunction(L, ProtectedAlert);
    lua_insert(L, 1);
    lua_getglobal(L, "GetClosure");
    if (lua_isnil(L, -1))
    {
      lua_pop(L, 1);
      if (luaL_loadbuffer(L, kGetClosureText, strlen(kGetClosureText), "GetClosure") == 0)
      {
        if (lua_pcall(L, 0, 0, 1) != 0) lua_pop(L, 1);
      }
      else
      {
        lua_pop(L, 1);
      }
      lua_getglobal(L, "GetClosure");
    }
    lua_insert(L, -(nargs + 2));
    int status = lua_pcall(L, nargs + 1, 1, 1);
    lua_remove(L, 1);
    if (status != 0) return status;
    TLuaFunction closure(L);
    closure.Push();
    if (InjectFunction()) return 0;
    closure.Push();
    nargs = 0;
  }

  lua_pushcfunction(L, ProtectedAlert);
  lua_insert(L, 1);
  int status = lua_pcall(L, nargs, nresults, 1);
  lua_remove(L, 1);
  if (status != 0)
  {
    if (nresults > 1)
      WriteDbg("TScript::RunFunction failure. Too many return results? (%d, FAILURE CODE %d)",
               nresults, status);
    return status;
  }

  if (!CoroutineActive() && nresults == 1 && lua_isfunction(L, -1))
  {
    if (GetTimeUntilReady() == -1) SetDelay(0, true, true, false);
    if (lua_resume(L, 0) != 0)
    {
      const char* text = lua_tostring(L, -1);
      WriteDbg("lua_resume error: %s", text ? text : "(no message)");
    }
  }
  return 0;
}

bool TScript::RunScript(str file)
{
  int top = lua_gettop(mState);
  if (file.length() == 0 || !TFile::Exists(file)) return false;

  // A screen script waits in a coroutine that later resumes run under the file's name.
  mScriptName = file;
  TScriptDeadline run(file);
  str error;
  boost::shared_ptr<TScriptCode> code = TScriptCode::Get(file, mLuaPath, &error);
  int status = LUA_ERRFILE;
  if (code) status = luaL_loadbuffer(mState, code->GetBytes(), code->GetSize(), file.c_str());
  if (status != 0)
  {
    // The error reporter itself may fail; that must not take the program down.
    lua_getglobal(mState, "_ALERT");
    if (error.length() > 0 || !code)
      lua_pushstring(mState, error.length() > 0 ? error.c_str() : "cannot compile script");
    else
      lua_pushvalue(mState, -2);
    CallHandler(1, "_ALERT");
    lua_settop(mState, top);
    return false;
  }

  status = RunFunction(0, 1);
  if (status != 0)
  {
    WriteDbg("Failed to run script %s: %d", file.c_str(), status);
    lua_settop(mState, top);
    return false;
  }
  lua_settop(mState, top);
  return true;
}

void TScript::DoLuaString(str text, int length, int nresults)
{
  unsigned size = length < 0 ? text.length() : unsigned(length);
  if (size > text.length()) size = text.length();
  const char* word = "parsing";
  TScriptDeadline run("(string)");
  // A fixed chunk name: the text itself would put typed secrets into error messages.
  if (luaL_loadbuffer(mState, text.c_str(), size, "=(string)") == 0)
  {
    if (RunFunction(0, nresults == 0 ? 1 : nresults) == 0)
    {
      if (nresults == 0) lua_pop(mState, 1);
      return;
    }
    word = "running";
  }

  int top = lua_gettop(mState);
  if (lua_isstring(mState, -1))
  {
    str msg = str::getFormatted("Lua Error: %s\n\twhen %s", lua_tostring(mState, -1), word);
    // Only the message: script texts may carry typed secrets.
    WriteDbg("DoLuaString %s", msg.c_str());
    lua_getglobal(mState, "LuaErrorMessage");
    if (!lua_isnil(mState, -1))
    {
      lua_pushstring(mState, msg.c_str());
      CallHandler(1, "LuaErrorMessage");
    }
  }
  lua_settop(mState, top);
}

int TScript::Resume(int nargs)
{
  TScriptDeadline run(mScriptName);
  DeleteDeferred();
  if (run.Refused()) return LUA_ERRRUN;  // stays suspended as it was
  int status = lua_resume(mState, nargs);
  if (status != 0)
  {
    const char* text = lua_tostring(mState, -1);
    WriteDbg("lua_resume ERROR: %s", text ? text : "(no message)");
    lua_pop(mState, 1);
  }
  return status;
}

bool TScript::Animate()
{
  if (Resume(0) != 0) Pause();
  if (!CoroutineActive()) Pause();
  return true;
}

bool TScript::InjectFunction()
{
  lua_pop(mState, 1);
  return false;
}

bool TScript::CoroutineActive(int)
{
  return lua_isyielded(mState) != 0;
}

TScript* TScript::NewThread()
{
  TLuaThread* thread = new TLuaThread(mState);
  TScript* host = new TScript(thread->GetState());
  host->mThread = thread;
  host->mCreator = this;
  return host;
}

void TScript::SetGlobalString(str name, str value)
{
  lua_pushstring(mState, name.c_str());
  lua_pushstring(mState, value.c_str());
  lua_settable(mState, LUA_GLOBALSINDEX);
}

str TScript::PopString()
{
  const char* text = lua_tostring(mState, -1);
  str result = text ? str(text) : str();
  lua_pop(mState, 1);
  return result;
}

TColor TScript::PopColor()
{
  TColor color = {0, 0, 0, 0};
  float* channels[4] = {&color.r, &color.g, &color.b, &color.a};
  if (lua_istable(mState, -1))
  {
    for (int i = 0; i < 4; ++i)
    {
      lua_rawgeti(mState, -1, i + 1);
      *channels[i] = float(lua_tonumber(mState, -1));
      lua_pop(mState, 1);
    }
  }
  lua_pop(mState, 1);
  return color;
}

void TScript::DeferDeleteTable(TLuaTable* table)
{
  mDeferred.push_back(table);
}
