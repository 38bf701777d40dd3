// Liveness of bound objects and checked unboxing for the binding dispatchers.
#include "lpcd.h"

#include <mutex>
#include <unordered_map>

#include "lapi.h"
#include "lobject.h"
#include "lstate.h"
#include "lstring.h"
#include "ltable.h"

namespace LPCD {

namespace {

// Keeps a locked map from object address to generation number. Registering a target hands out its
// number, the liveness check compares a stored number with the map, and invalidating erases the
// entry. ToBox works apart from this map and unboxes a userdata by its metatable.
struct TBindingTargets {
  std::mutex mLock;
  std::unordered_map<const void *, unsigned long long> mLive;
  unsigned long long mNextGeneration = 1;
};

TBindingTargets &Targets() {
  static TBindingTargets *targets = new TBindingTargets;  // outlives every static object
  return *targets;
}

}  // namespace

unsigned long long RegisterBindingTarget(const void *target) {
  TBindingTargets &t = Targets();
  std::lock_guard<std::mutex> guard(t.mLock);
  auto it = t.mLive.find(target);
  // An address that is already live keeps its number, so bindings made at different times for one
  // object die together.
  if (it != t.mLive.end()) return it->second;
  unsigned long long generation = t.mNextGeneration++;
  t.mLive.emplace(target, generation);
  return generation;
}

bool IsBindingTargetAlive(const void *target, unsigned long long generation) {
  TBindingTargets &t = Targets();
  std::lock_guard<std::mutex> guard(t.mLock);
  auto it = t.mLive.find(target);
  return it != t.mLive.end() && it->second == generation;
}

void InvalidateBindings(const void *target) {
  TBindingTargets &t = Targets();
  std::lock_guard<std::mutex> guard(t.mLock);
  t.mLive.erase(target);
}

int DeadBindingError(lua_State *L) {
  return luaL_error(L, "attempt to call a function bound to a deleted object");
}

void *ToBox(lua_State *L, int idx, const char *metatableKey) {
  const TObject *o = luaA_indexAcceptable(L, idx);
  if (o == NULL || !ttisuserdata(o) || !isudatabox(uvalue(o))) return NULL;
  TObject key;
  setsvalue(&key, luaS_new(L, metatableKey));
  const TObject *mt = luaH_get(hvalue(registry(L)), &key);
  // Metatables match by identity, not by contents. A missing registry entry comes back as nil and
  // fails the first test, before hvalue reads it as a table.
  if (!ttistable(mt) || hvalue(mt) != uvalue(o)->uv.metatable) return NULL;
  return *static_cast<void **>(udatablock(uvalue(o)));
}

}  // namespace LPCD
