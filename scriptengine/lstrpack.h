// Byte records of the string library (string.pack and string.unpack).
#ifndef lstrpack_h
#define lstrpack_h

#include "lauxlib.h"
#include "lua.h"

// While a luaL_Buffer grows its pieces sit on the stack right above the arguments, so an
// index past the last argument reads a piece that the buffer may join and free at its next
// flush. Functions that build a buffer check the count first and answer as the stock
// argument check would for a missing value.
inline void luaI_checkpresent(lua_State *L, int arg, int nargs, const char *tname) {
  if (arg > nargs) luaL_argerror(L, arg, lua_pushfstring(L, "%s expected, got no value", tname));
}

int luaI_strpack(lua_State *L);
// A number as a single-precision float; values beyond its range become infinities.
inline float luaI_tofloat(lua_Number n) {
  const double kMax = 3.40282346638528859811704183484516925e+38;
  if (n > kMax) return __builtin_inff();
  if (n < -kMax) return -__builtin_inff();
  return static_cast<float>(n);
}

int luaI_strunpack(lua_State *L);

#endif
