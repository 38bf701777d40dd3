// Shared by the script engine fuzzers: loading a chunk or source text from memory and
// dumping a function back into a string.
#pragma once

#include <cstddef>
#include <string>

#include "lua.h"

namespace luafuzz {

struct TInput {
  const char *mData;
  size_t mSize;
};

inline const char *ReadInput(lua_State *, void *ud, size_t *size) {
  TInput *in = static_cast<TInput *>(ud);
  *size = in->mSize;
  in->mSize = 0;
  return *size ? in->mData : nullptr;
}

inline int Append(lua_State *, const void *p, size_t size, void *ud) {
  static_cast<std::string *>(ud)->append(static_cast<const char *>(p), size);
  return 0;
}

inline int Load(lua_State *L, const char *data, size_t size) {
  TInput in{data, size};
  return lua_load(L, ReadInput, &in, "=fuzz");
}

}  // namespace luafuzz
