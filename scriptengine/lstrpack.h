// Byte records of the string library (string.pack and string.unpack).
#ifndef lstrpack_h
#define lstrpack_h

#include "lua.h"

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
