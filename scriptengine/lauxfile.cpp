// Loading a chunk from a file. The file is read through a reader that the program may
// replace (luaL_setfilereader); the engine's own reads the disk through stdio.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "lauxlib.h"
#include "lua.h"

namespace {

void *StdioOpen(const char *name, int text) { return std::fopen(name, text ? "r" : "rb"); }

size_t StdioRead(void *file, void *buffer, size_t size) {
  return std::fread(buffer, 1, size, static_cast<FILE *>(file));
}

int StdioError(void *file) { return std::ferror(static_cast<FILE *>(file)); }

void StdioClose(void *file) { std::fclose(static_cast<FILE *>(file)); }

const luaL_FileReader kStdioReader = {StdioOpen, StdioRead, StdioError, StdioClose};
const luaL_FileReader *gReader = &kStdioReader;

struct LoadF {
  const luaL_FileReader *reader;
  void *f;
  size_t pending;  // bytes of buff read ahead to look at the first byte
  char buff[LUAL_BUFFERSIZE];
};

}  // namespace

void luaL_setfilereader(const luaL_FileReader *reader) {
  gReader = reader != NULL ? reader : &kStdioReader;
}

static const char *getF(lua_State *, void *ud, size_t *size) {
  LoadF *lf = static_cast<LoadF *>(ud);
  if (lf->pending > 0) {
    *size = lf->pending;
    lf->pending = 0;
    return lf->buff;
  }
  size_t n = lf->reader->read(lf->f, lf->buff, LUAL_BUFFERSIZE);
  if (n == 0) return NULL;
  *size = n;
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
  lf.reader = gReader;
  errno = 0;
  lf.f = lf.reader->open(filename, 1);
  if (lf.f == NULL) return errfile(L, fnameindex, errno);
  lf.pending = lf.reader->read(lf.f, lf.buff, LUAL_BUFFERSIZE);
  int c = lf.pending > 0 ? static_cast<unsigned char>(lf.buff[0]) : -1;
  if (c == -1 || !(std::isspace(c) || std::isprint(c))) {
    // Compiled chunks (and empty files) are read again in plain mode, unchanged.
    lf.reader->close(lf.f);
    lf.pending = 0;
    errno = 0;
    lf.f = lf.reader->open(filename, 0);
    if (lf.f == NULL) return errfile(L, fnameindex, errno);
  }
  int status = lua_load(L, getF, &lf, lua_tostring(L, -1));
  int readerror = lf.reader->error(lf.f);
  int err = errno;
  lf.reader->close(lf.f);
  if (readerror) {
    lua_settop(L, fnameindex);
    return errfile(L, fnameindex, err);
  }
  lua_remove(L, fnameindex);
  return status;
}
