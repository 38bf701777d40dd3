// Loading a chunk from a file. Kept apart from the rest of the auxiliary library because it
// is the one piece that touches files.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "lauxlib.h"
#include "lua.h"

// Plain stdio until the framework's virtual file system is linked in here.
namespace {
struct LoadF {
  FILE *f;
  char buff[LUAL_BUFFERSIZE];
};
}  // namespace

static const char *getF(lua_State *, void *ud, size_t *size) {
  LoadF *lf = static_cast<LoadF *>(ud);
  if (std::feof(lf->f)) return NULL;
  *size = std::fread(lf->buff, 1, LUAL_BUFFERSIZE, lf->f);
  return *size > 0 ? lf->buff : NULL;
}

static int errfile(lua_State *L, int fnameindex) {
  const char *filename = lua_tostring(L, fnameindex) + 1;
  lua_pushfstring(L, "cannot read %s: %s", filename, std::strerror(errno));
  lua_remove(L, fnameindex);
  return LUA_ERRFILE;
}

int luaL_loadfile(lua_State *L, const char *filename) {
  if (filename == NULL) {
    // There is no standard-input case: nothing to read.
    lua_pushliteral(L, "cannot read: no file name given");
    return LUA_ERRFILE;
  }
  int fnameindex = lua_gettop(L) + 1;
  lua_pushfstring(L, "@%s", filename);
  LoadF lf;
  lf.f = std::fopen(filename, "r");
  if (lf.f == NULL) return errfile(L, fnameindex);
  int c = std::getc(lf.f);
  std::ungetc(c, lf.f);
  if (c == EOF || !(std::isspace(c) || std::isprint(c))) {
    // Compiled chunks are read unchanged.
    lf.f = std::freopen(filename, "rb", lf.f);
    if (lf.f == NULL) return errfile(L, fnameindex);
  }
  int status = lua_load(L, getF, &lf, lua_tostring(L, -1));
  int readstatus = std::ferror(lf.f);
  std::fclose(lf.f);
  if (readstatus) {
    lua_settop(L, fnameindex);
    return errfile(L, fnameindex);
  }
  lua_remove(L, fnameindex);
  return status;
}
