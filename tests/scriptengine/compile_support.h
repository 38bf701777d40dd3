// Helpers for the compiler tests: compile text in a fresh state, list code, dump chunks.
#ifndef tests_scriptengine_compile_support_h
#define tests_scriptengine_compile_support_h

#include <string>
#include <vector>

#include "lobject.h"
#include "lprint.h"
#include "lstate.h"
#include "lua.h"
#include "lualib.h"
#include "lundump.h"

namespace compiletest {

struct TStringReader {
  const std::string *mText;
  bool mDone;
};

inline const char *ReadString(lua_State *, void *ud, size_t *size) {
  TStringReader *r = static_cast<TStringReader *>(ud);
  if (r->mDone || r->mText->empty()) {
    *size = 0;
    return nullptr;
  }
  r->mDone = true;
  *size = r->mText->size();
  return r->mText->data();
}

// A state that closes itself.
class TState {
 public:
  TState() : mL(lua_open()) {}
  ~TState() { lua_close(mL); }
  TState(const TState &) = delete;
  TState &operator=(const TState &) = delete;
  lua_State *L() const { return mL; }

  // Loads text or a chunk; 0 leaves the function on the stack, else the message.
  int Load(const std::string &text, const char *name = "=test") {
    TStringReader r{&text, false};
    return lua_load(mL, ReadString, &r, name);
  }

  std::string Message() {
    const char *s = lua_tostring(mL, -1);
    return s ? s : "";
  }

  // The error message of loading text, or "" when it loads.
  std::string LoadError(const std::string &text, const char *name = "=test") {
    int top = lua_gettop(mL);
    int status = Load(text, name);
    std::string msg = status ? Message() : "";
    lua_settop(mL, top);
    return msg;
  }

  // The prototype of the function on the top of the stack.
  Proto *TopProto() { return clvalue(mL->top - 1)->l.p; }

 private:
  lua_State *mL;
};

// Instructions of a function, one "OPNAME A B C ; comment" per entry.
inline std::vector<std::string> Instructions(const Proto *f) {
  std::vector<std::string> out;
  for (int pc = 0; pc < f->sizecode; pc++) out.push_back(luaU_listinstruction(f, pc));
  return out;
}

inline int AppendBytes(lua_State *, const void *p, size_t size, void *ud) {
  static_cast<std::string *>(ud)->append(static_cast<const char *>(p), size);
  return 0;
}

inline std::string DumpChunk(lua_State *L, const Proto *f, int endianness) {
  std::string out;
  luaU_dumpendian(L, f, AppendBytes, &out, endianness);
  return out;
}

// Loads text or a chunk with the base library open, runs it and gives its results joined
// by blanks (type names for values without a text form), or the error message.
inline std::string RunText(const std::string &text) {
  TState s;
  luaopen_base(s.L());
  lua_settop(s.L(), 0);
  if (s.Load(text) != 0) return "load: " + s.Message();
  if (lua_pcall(s.L(), 0, LUA_MULTRET, 0) != 0) return "run: " + s.Message();
  std::string out;
  for (int i = 1; i <= lua_gettop(s.L()); i++) {
    if (i > 1) out += ' ';
    int t = lua_type(s.L(), i);
    const char *v = (t == LUA_TNUMBER || t == LUA_TSTRING) ? lua_tostring(s.L(), i) : nullptr;
    out += v ? v : lua_typename(s.L(), t);
  }
  return out;
}

}  // namespace compiletest

#endif
