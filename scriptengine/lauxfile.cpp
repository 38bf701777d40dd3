// Loading a chunk from a file of the framework's virtual file system. Kept apart from the
// rest of the auxiliary library because it is the one piece that needs the file system.
#include <cctype>
#include <cerrno>
#include <cstring>

#include "core/io/file.h"
#include "lauxlib.h"
#include "lua.h"

namespace {
struct LoadF {
  TFile *f;
  char buff[LUAL_BUFFERSIZE];
};

// hb_open modes
const int kReadText = 1;
const int kReadBinary = 0;
}  // namespace

static const char *getF(lua_State *, void *ud, size_t *size) {
  LoadF *lf = static_cast<LoadF *>(ud);
  if (hb_eof(lf->f)) return NULL;
  int n = hb_read(lf->f, lf->buff, LUAL_BUFFERSIZE);
  if (n <= 0) return NULL;
  *size = static_cast<size_t>(n);
  return lf->buff;
}

static int errfile(lua_State *L, int fnameindex, int err) {
  const char *filename = lua_tostring(L, fnameindex) + 1;
  // A failure of the file system that left no error number is a missing file.
  lua_pushfstring(L, "cannot read %s: %s", filename, std::strerror(err != 0 ? err : ENOENT));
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
  errno = 0;
  lf.f = hb_open(filename, kReadText);
  if (lf.f == NULL) return errfile(L, fnameindex, errno);
  int c = hb_getc(lf.f);
  if (c != -1) hb_ungetc(lf.f);
  if (c == -1 || !(std::isspace(c) || std::isprint(c))) {
    // Compiled chunks (and empty files) are read again in plain mode, unchanged.
    hb_close(lf.f);
    errno = 0;
    lf.f = hb_open(filename, kReadBinary);
    if (lf.f == NULL) return errfile(L, fnameindex, errno);
  }
  int status = lua_load(L, getF, &lf, lua_tostring(L, -1));
  int readerror = hb_error(lf.f);
  int err = errno;
  hb_close(lf.f);
  if (readerror) {
    lua_settop(L, fnameindex);
    return errfile(L, fnameindex, err);
  }
  lua_remove(L, fnameindex);
  return status;
}
