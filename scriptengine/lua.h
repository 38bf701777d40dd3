// The native interface of the script engine: everything program code needs to create a
// state, move values across its stack, call script functions and bind its own.
#ifndef lua_h
#define lua_h

#include <cstdarg>
#include <cstddef>

#define LUA_VERSION "Lua 5.0.2"

// Option for multiple returns in lua_pcall and lua_call.
#define LUA_MULTRET (-1)

// Pseudo-indices.
#define LUA_REGISTRYINDEX (-10000)
#define LUA_GLOBALSINDEX (-10001)
#define lua_upvalueindex(i) (LUA_GLOBALSINDEX - (i))
// The highest upvalue number an upvalue index can name.
#define LUA_MAXUPVALUEINDEX 29999
// Below this index: registry integer slots, -40001 is registry[1].
#define LUA_REGISTRYSLOTBASE (-40000)
#define lua_registryslotindex(n) (LUA_REGISTRYSLOTBASE - (n))

// The longest string a script can build, by concatenation or through the libraries, in
// bytes (a wide string half as many units); longer results are refused with an error.
#define LUA_MAXSTRINGSIZE (64u * 1024u * 1024u)

// Error codes of lua_pcall, lua_load and lua_resume.
#define LUA_ERRRUN 1
#define LUA_ERRFILE 2
#define LUA_ERRSYNTAX 3
#define LUA_ERRMEM 4
#define LUA_ERRERR 5

typedef struct lua_State lua_State;

typedef int (*lua_CFunction)(lua_State *L);

// Reads blocks of a chunk: returns the next block and its size, or NULL (or size 0) at the end.
typedef const char *(*lua_Chunkreader)(lua_State *L, void *ud, size_t *sz);
// Writes a block of a dumped chunk; non-zero stops the dump.
typedef int (*lua_Chunkwriter)(lua_State *L, const void *p, size_t sz, void *ud);

// A 16-bit unit of a wide string.
typedef unsigned short lua_WChar;

// Basic types.
#define LUA_TNONE (-1)
#define LUA_TNIL 0
#define LUA_TBOOLEAN 1
#define LUA_TLIGHTUSERDATA 2
#define LUA_TNUMBER 3
#define LUA_TSTRING 4
#define LUA_TTABLE 5
#define LUA_TFUNCTION 6
#define LUA_TUSERDATA 7
#define LUA_TTHREAD 8
#define LUA_TWSTRING 9

// Free slots guaranteed to a native function.
#define LUA_MINSTACK 20

typedef double lua_Number;

// Number to integer conversions used wherever a script number meets an integer: truncation
// toward zero, clamped to the target's range, NaN gives 0.
inline int lua_number2intclamped(lua_Number n) {
  if (!(n == n)) return 0;
  if (n >= 2147483647.0) return 2147483647;
  if (n <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(n);
}
inline unsigned int lua_number2unsignedclamped(lua_Number n) {
  if (!(n > 0.0)) return 0u;  // NaN and negatives
  if (n >= 4294967295.0) return 4294967295u;
  return static_cast<unsigned int>(n);
}
inline long lua_number2longclamped(lua_Number n) {
  if (!(n == n)) return 0;
  if (n >= 9223372036854775807.0) return static_cast<long>(9223372036854775807LL);
  if (n <= -9223372036854775808.0) return static_cast<long>(-9223372036854775807LL - 1);
  return static_cast<long>(n);
}

// State manipulation.
lua_State *lua_open(void);
void lua_close(lua_State *L);
lua_State *lua_newthread(lua_State *L);
lua_CFunction lua_atpanic(lua_State *L, lua_CFunction panicf);

// Basic stack manipulation.
int lua_gettop(lua_State *L);
void lua_settop(lua_State *L, int idx);
void lua_pushvalue(lua_State *L, int idx);
void lua_remove(lua_State *L, int idx);
void lua_insert(lua_State *L, int idx);
void lua_replace(lua_State *L, int idx);
int lua_checkstack(lua_State *L, int sz);
void lua_xmove(lua_State *from, lua_State *to, int n);

// Access functions (stack -> program).
int lua_isnumber(lua_State *L, int idx);
int lua_isstring(lua_State *L, int idx);
int lua_iscfunction(lua_State *L, int idx);
int lua_isuserdata(lua_State *L, int idx);
int lua_type(lua_State *L, int idx);
const char *lua_typename(lua_State *L, int tp);

int lua_equal(lua_State *L, int idx1, int idx2);
int lua_rawequal(lua_State *L, int idx1, int idx2);
int lua_lessthan(lua_State *L, int idx1, int idx2);

lua_Number lua_tonumber(lua_State *L, int idx);
int lua_toboolean(lua_State *L, int idx);
const char *lua_tostring(lua_State *L, int idx);
size_t lua_strlen(lua_State *L, int idx);
lua_CFunction lua_tocfunction(lua_State *L, int idx);
void *lua_touserdata(lua_State *L, int idx);
lua_State *lua_tothread(lua_State *L, int idx);
const void *lua_topointer(lua_State *L, int idx);
const lua_WChar *lua_towstring(lua_State *L, int idx);

// Push functions (program -> stack).
void lua_pushnil(lua_State *L);
void lua_pushnumber(lua_State *L, lua_Number n);
void lua_pushlstring(lua_State *L, const char *s, size_t l);
void lua_pushstring(lua_State *L, const char *s);
void lua_pushlwstring(lua_State *L, const lua_WChar *s, size_t l);
void lua_pushwstring(lua_State *L, const lua_WChar *s);
const char *lua_pushvfstring(lua_State *L, const char *fmt, va_list argp);
const char *lua_pushfstring(lua_State *L, const char *fmt, ...);
void lua_pushcclosure(lua_State *L, lua_CFunction fn, int n);
void lua_pushboolean(lua_State *L, int b);
void lua_pushlightuserdata(lua_State *L, void *p);

// Get functions (script -> stack).
void lua_gettable(lua_State *L, int idx);
void lua_rawget(lua_State *L, int idx);
void lua_rawgeti(lua_State *L, int idx, int n);
void lua_newtable(lua_State *L);
void *lua_newuserdata(lua_State *L, size_t sz);
// Pushes a userdata box holding p (unboxed again by lua_touserdata).
void lua_newuserdatabox(lua_State *L, void *p);
int lua_getmetatable(lua_State *L, int objindex);
void lua_getfenv(lua_State *L, int idx);
// Pushes the default metatable of a type tag.
void lua_getdefaultmetatable(lua_State *L, int type);

// Set functions (stack -> script).
void lua_settable(lua_State *L, int idx);
void lua_rawset(lua_State *L, int idx);
void lua_rawseti(lua_State *L, int idx, int n);
int lua_setmetatable(lua_State *L, int objindex);
int lua_setfenv(lua_State *L, int idx);
// Pops the top value; a table becomes the default metatable of the type tag.
void lua_setdefaultmetatable(lua_State *L, int type);

// Load and call.
void lua_call(lua_State *L, int nargs, int nresults);
int lua_pcall(lua_State *L, int nargs, int nresults, int errfunc);
int lua_cpcall(lua_State *L, lua_CFunction func, void *ud);
int lua_load(lua_State *L, lua_Chunkreader reader, void *dt, const char *chunkname);
int lua_dump(lua_State *L, lua_Chunkwriter writer, void *data);

// Coroutines.
int lua_yield(lua_State *L, int nresults);
int lua_resume(lua_State *L, int narg);

// Collector (sizes in kilobytes).
int lua_getgcthreshold(lua_State *L);
int lua_getgccount(lua_State *L);
void lua_setgcthreshold(lua_State *L, int newthreshold);

// Miscellaneous.
const char *lua_version(void);
int lua_error(lua_State *L);
int lua_next(lua_State *L, int idx);
void lua_concat(lua_State *L, int n);
int lua_pushupvalues(lua_State *L);

// Convenience macros.
#define lua_boxpointer(L, u) (*static_cast<void **>(lua_newuserdata(L, sizeof(void *))) = (u))
#define lua_unboxpointer(L, i) (*static_cast<void **>(lua_touserdata(L, i)))
#define lua_pop(L, n) lua_settop(L, -(n)-1)
#define lua_register(L, n, f) (lua_pushstring(L, n), lua_pushcfunction(L, f), lua_settable(L, LUA_GLOBALSINDEX))
#define lua_pushcfunction(L, f) lua_pushcclosure(L, f, 0)
#define lua_isfunction(L, n) (lua_type(L, n) == LUA_TFUNCTION)
#define lua_istable(L, n) (lua_type(L, n) == LUA_TTABLE)
#define lua_islightuserdata(L, n) (lua_type(L, n) == LUA_TLIGHTUSERDATA)
#define lua_isnil(L, n) (lua_type(L, n) == LUA_TNIL)
#define lua_isboolean(L, n) (lua_type(L, n) == LUA_TBOOLEAN)
#define lua_iswstring(L, n) (lua_type(L, n) == LUA_TWSTRING)
#define lua_isnone(L, n) (lua_type(L, n) == LUA_TNONE)
#define lua_isnoneornil(L, n) (lua_type(L, n) <= 0)
#define lua_pushliteral(L, s) lua_pushlstring(L, "" s, (sizeof(s) / sizeof(char)) - 1)
#define lua_getregistry(L) lua_pushvalue(L, LUA_REGISTRYINDEX)
#define lua_setglobal(L, s) (lua_pushstring(L, s), lua_insert(L, -2), lua_settable(L, LUA_GLOBALSINDEX))
#define lua_getglobal(L, s) (lua_pushstring(L, s), lua_gettable(L, LUA_GLOBALSINDEX))

// Compatibility references.
#define LUA_NOREF (-2)
#define LUA_REFNIL (-1)
#define lua_ref(L, lock) ((lock) ? luaL_ref(L, LUA_REGISTRYINDEX) : \
  (lua_pushstring(L, "unlocked references are obsolete"), lua_error(L), 0))
#define lua_unref(L, ref) luaL_unref(L, LUA_REGISTRYINDEX, (ref))
#define lua_getref(L, ref) lua_rawgeti(L, LUA_REGISTRYINDEX, ref)

#define LUA_NUMBER_SCAN "%lf"
#define LUA_NUMBER_FMT "%.14g"

// Debug interface.
#define LUA_HOOKCALL 0
#define LUA_HOOKRET 1
#define LUA_HOOKLINE 2
#define LUA_HOOKCOUNT 3
#define LUA_HOOKTAILRET 4

#define LUA_MASKCALL (1 << LUA_HOOKCALL)
#define LUA_MASKRET (1 << LUA_HOOKRET)
#define LUA_MASKLINE (1 << LUA_HOOKLINE)
#define LUA_MASKCOUNT (1 << LUA_HOOKCOUNT)

#define LUA_IDSIZE 60

typedef struct lua_Debug lua_Debug;
typedef void (*lua_Hook)(lua_State *L, lua_Debug *ar);

int lua_getstack(lua_State *L, int level, lua_Debug *ar);
int lua_getinfo(lua_State *L, const char *what, lua_Debug *ar);
const char *lua_getlocal(lua_State *L, const lua_Debug *ar, int n);
const char *lua_setlocal(lua_State *L, const lua_Debug *ar, int n);
const char *lua_getupvalue(lua_State *L, int funcindex, int n);
const char *lua_setupvalue(lua_State *L, int funcindex, int n);

int lua_sethook(lua_State *L, lua_Hook func, int mask, int count);
lua_Hook lua_gethook(lua_State *L);
int lua_gethookmask(lua_State *L);
int lua_gethookcount(lua_State *L);
// Counts n instructions' worth of work done by a native function toward the count hook, so
// that long library work reaches the hook as a script loop does. The hook runs inside the
// native function and may raise an error there, but not yield.
void lua_countwork(lua_State *L, int n);

struct lua_Debug {
  int event;
  const char *name;      // (n)
  const char *namewhat;  // (n) "global", "local", "field", "method" or ""
  const char *what;      // (S) "Lua", "C", "main" or "tail"
  const char *source;    // (S)
  int currentline;       // (l)
  int nups;              // (u) number of upvalues
  int linedefined;       // (S)
  char short_src[LUA_IDSIZE];  // (S)
  int i_ci;              // active function (private)
};

#endif
