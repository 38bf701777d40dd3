// Helpers for native functions: argument checks, string buffers (narrow and wide),
// chunk loading, library registration and references.
#ifndef lauxlib_h
#define lauxlib_h

#include <cstddef>

#include "lua.h"

// The stock sizes of the runtime: a buffer holds 1024 bytes, or 512 wide units.
#define LUAL_BUFFERSIZE 1024

typedef lua_WChar luaL_WChar;  // a 16-bit unit of a wide string

typedef struct luaL_reg {
  const char *name;
  lua_CFunction func;
} luaL_reg;

void luaL_openlib(lua_State *L, const char *libname, const luaL_reg *l, int nup);
int luaL_getmetafield(lua_State *L, int obj, const char *e);
int luaL_callmeta(lua_State *L, int obj, const char *e);
int luaL_typerror(lua_State *L, int narg, const char *tname);
int luaL_argerror(lua_State *L, int numarg, const char *extramsg);
const char *luaL_checklstring(lua_State *L, int numArg, size_t *l);
const char *luaL_optlstring(lua_State *L, int numArg, const char *def, size_t *l);
// The argument as wide units (a number is converted in place); "wstring expected" otherwise.
const luaL_WChar *luaL_checklwstring(lua_State *L, int numArg, size_t *l);
lua_Number luaL_checknumber(lua_State *L, int numArg);
lua_Number luaL_optnumber(lua_State *L, int nArg, lua_Number def);

void luaL_checkstack(lua_State *L, int sz, const char *msg);
void luaL_checktype(lua_State *L, int narg, int t);
void luaL_checkany(lua_State *L, int narg);

int luaL_newmetatable(lua_State *L, const char *tname);
void luaL_getmetatable(lua_State *L, const char *tname);
void *luaL_checkudata(lua_State *L, int ud, const char *tname);

void luaL_where(lua_State *L, int lvl);
int luaL_error(lua_State *L, const char *fmt, ...);

int luaL_findstring(const char *st, const char *const lst[]);

int luaL_ref(lua_State *L, int t);
void luaL_unref(lua_State *L, int t, int ref);

int luaL_getn(lua_State *L, int t);
void luaL_setn(lua_State *L, int t, int n);

// How luaL_loadfile reads a file. The engine's own reader reads the disk through stdio; a
// program with a file system of its own sets its reader at start-up, before it loads files.
typedef struct luaL_FileReader {
  // Opens name for reading as text (text != 0) or as unchanged bytes; NULL when it cannot,
  // with errno set when there is a reason.
  void *(*open)(const char *name, int text);
  // Reads up to size bytes; the count read, 0 at the end or after an error.
  size_t (*read)(void *file, void *buffer, size_t size);
  // Non-zero after a read error.
  int (*error)(void *file);
  void (*close)(void *file);
} luaL_FileReader;

// Sets the reader of luaL_loadfile (NULL: the engine's own); the reader must outlive its use.
void luaL_setfilereader(const luaL_FileReader *reader);

// Loads a source or compiled chunk from a file; 0 or an error code, with the function or
// the message on the top.
int luaL_loadfile(lua_State *L, const char *filename);
int luaL_loadbuffer(lua_State *L, const char *buff, size_t sz, const char *name);

#define luaL_argcheck(L, cond, numarg, extramsg) \
  if (!(cond)) luaL_argerror(L, numarg, extramsg)
#define luaL_checkstring(L, n) (luaL_checklstring(L, (n), NULL))
#define luaL_optstring(L, n, d) (luaL_optlstring(L, (n), (d), NULL))
#define luaL_checkint(L, n) (lua_number2intclamped(luaL_checknumber(L, n)))
#define luaL_checklong(L, n) (lua_number2longclamped(luaL_checknumber(L, n)))
#define luaL_optint(L, n, d) (lua_number2intclamped(luaL_optnumber(L, n, static_cast<lua_Number>(d))))
#define luaL_optlong(L, n, d) (lua_number2longclamped(luaL_optnumber(L, n, static_cast<lua_Number>(d))))

// String buffer: bytes (wide == 0) or 16-bit units in native order (wide == 1).
typedef struct luaL_Buffer {
  char *p;    // next free byte
  int lvl;    // pieces already pushed on the stack
  int wide;
  lua_State *L;
  char buffer[LUAL_BUFFERSIZE];
} luaL_Buffer;

#define luaL_putchar(B, c) \
  ((void)((B)->p < ((B)->buffer + LUAL_BUFFERSIZE) || luaL_prepbuffer(B)), \
   (*(B)->p++ = static_cast<char>(c)))
#define luaL_addsize(B, n) ((B)->p += (n))

void luaL_buffinit(lua_State *L, luaL_Buffer *B);
void luaL_wbuffinit(lua_State *L, luaL_Buffer *B);
char *luaL_prepbuffer(luaL_Buffer *B);
void luaL_addlstring(luaL_Buffer *B, const char *s, size_t l);
void luaL_addstring(luaL_Buffer *B, const char *s);
void luaL_addlwstring(luaL_Buffer *B, const luaL_WChar *s, size_t l);
void luaL_addvalue(luaL_Buffer *B);
void luaL_pushresult(luaL_Buffer *B);

// Load and run in one step; a failure goes to the global _ALERT (or standard error).
int lua_dofile(lua_State *L, const char *filename);
int lua_dostring(lua_State *L, const char *str);
int lua_dobuffer(lua_State *L, const char *buff, size_t sz, const char *n);

#endif
