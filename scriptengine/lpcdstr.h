// Binding conversions of the framework string: an argument that is neither a string nor a
// number reads as the empty string; a result is pushed as its text.
#ifndef lpcdstr_h
#define lpcdstr_h

#include "core/base/str.h"
#include "lpcd.h"

namespace LPCD {

template <>
struct Arg<str> {
  static str Get(lua_State *L, int i) { return str(lua_tostring(L, i)); }
};

template <>
struct Ret<str> {
  static void Push(lua_State *L, const str &v) { lua_pushstring(L, v.c_str()); }
};

}  // namespace LPCD

#endif
