// Binding of program functions to scripts: a native closure whose first upvalue is a
// userdata holding what to call, and dispatchers that convert the script arguments by the
// declared parameter types and push the result by the declared return type.
//
//   lua_pushdirectclosure(L, window, &TWindow::Show, 0);   // member function
//   lua_pushdirectclosure(L, &PlaySound, 0);                // free function
//   lua_pushdirectclosure(L, host, &THost::RawCall, 0);     // int (THost::*)(lua_State *)
//
// Further conversions (framework types) are added by specialising LPCD::Arg and LPCD::Ret
// where those types are known.
#ifndef lpcd_h
#define lpcd_h

#include <cfloat>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>

#include "lauxlib.h"
#include "lua.h"

namespace LPCD {

// Argument i of the call converted to T: Arg<T>::Get(L, i).
template <class T>
struct Arg;

template <>
struct Arg<bool> {
  static bool Get(lua_State *L, int i) { return lua_toboolean(L, i) != 0; }
};

template <>
struct Arg<int> {
  static int Get(lua_State *L, int i) { return lua_number2intclamped(lua_tonumber(L, i)); }
};

template <>
struct Arg<unsigned int> {
  static unsigned int Get(lua_State *L, int i) {
    return lua_number2unsignedclamped(lua_tonumber(L, i));
  }
};

// Narrowing a double beyond the float range is undefined; such values become infinities.
inline float NumberToFloat(lua_Number n) {
  if (n > static_cast<lua_Number>(FLT_MAX)) return HUGE_VALF;
  if (n < -static_cast<lua_Number>(FLT_MAX)) return -HUGE_VALF;
  return static_cast<float>(n);
}

template <>
struct Arg<float> {
  static float Get(lua_State *L, int i) { return NumberToFloat(lua_tonumber(L, i)); }
};

// A result of type T pushed on the stack: Ret<T>::Push(L, value).
template <class T>
struct Ret;

template <>
struct Ret<bool> {
  static void Push(lua_State *L, bool v) { lua_pushboolean(L, v ? 1 : 0); }
};

template <>
struct Ret<int> {
  static void Push(lua_State *L, int v) { lua_pushnumber(L, static_cast<lua_Number>(v)); }
};

template <>
struct Ret<unsigned int> {
  static void Push(lua_State *L, unsigned int v) { lua_pushnumber(L, static_cast<lua_Number>(v)); }
};

template <>
struct Ret<float> {
  static void Push(lua_State *L, float v) { lua_pushnumber(L, static_cast<lua_Number>(v)); }
};

template <class T>
using Bare = std::remove_cv_t<std::remove_reference_t<T>>;

// Calls f with the converted arguments 1..n and pushes its result; returns the result count.
template <class R, class... A>
struct Invoker {
  template <class F, std::size_t... I>
  static int Call(lua_State *L, F &&f, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
      f(Arg<Bare<A>>::Get(L, static_cast<int>(I) + 1)...);
      return 0;
    } else {
      Ret<Bare<R>>::Push(L, f(Arg<Bare<A>>::Get(L, static_cast<int>(I) + 1)...));
      return 1;
    }
  }
};

// Objects whose members are bound are tracked by address; an object that dies calls
// InvalidateBindings (with the pointer it was bound with) and later calls of its bindings
// raise a script error instead of reaching freed memory. A new object at the same address
// gets a new generation, so old bindings stay dead.
unsigned long long RegisterBindingTarget(const void *target);
bool IsBindingTargetAlive(const void *target, unsigned long long generation);
void InvalidateBindings(const void *target);
// Raises the script error of a call into a deleted object.
int DeadBindingError(lua_State *L);

// The pointer held by the userdata box at idx when its metatable is the registry entry
// metatableKey; NULL for anything else.
void *ToBox(lua_State *L, int idx, const char *metatableKey);

// The block of a member binding: the object, its generation, then the member pointer.
struct TBindingHead {
  void *mTarget;
  unsigned long long mGeneration;
};

template <class Func>
struct MemberBlock {
  TBindingHead mHead;
  unsigned char mFunc[sizeof(Func)];
};

template <class Callee, class Func>
Callee *GetMember(lua_State *L, Func *func) {
  auto *block = static_cast<MemberBlock<Func> *>(lua_touserdata(L, lua_upvalueindex(1)));
  if (block == NULL || !IsBindingTargetAlive(block->mHead.mTarget, block->mHead.mGeneration))
    return NULL;
  memcpy(func, block->mFunc, sizeof(Func));
  return static_cast<Callee *>(block->mHead.mTarget);
}

template <class Callee, class Func>
struct DirectCallMemberDispatcherHelper;

template <class Callee, class C, class R, class... A>
struct DirectCallMemberDispatcherHelper<Callee, R (C::*)(A...)> {
  typedef R (C::*Func)(A...);
  static int DirectCallMemberDispatcher(lua_State *L) {
    Func func;
    Callee *callee = GetMember<Callee>(L, &func);
    if (callee == NULL) return DeadBindingError(L);
    return Invoker<R, A...>::Call(
        L, [callee, func](auto &&...args) -> R { return (callee->*func)(std::forward<decltype(args)>(args)...); },
        std::index_sequence_for<A...>());
  }
};

template <class Callee, class C, class R, class... A>
struct DirectCallMemberDispatcherHelper<Callee, R (C::*)(A...) const> {
  typedef R (C::*Func)(A...) const;
  static int DirectCallMemberDispatcher(lua_State *L) {
    Func func;
    Callee *callee = GetMember<Callee>(L, &func);
    if (callee == NULL) return DeadBindingError(L);
    return Invoker<R, A...>::Call(
        L, [callee, func](auto &&...args) -> R { return (callee->*func)(std::forward<decltype(args)>(args)...); },
        std::index_sequence_for<A...>());
  }
};

// Members that take the state and push their own results see the stack unconverted.
template <class Callee>
struct lua_StateMemberDispatcher {
  typedef int (Callee::*Func)(lua_State *);
  static int Dispatch(lua_State *L) {
    Func func;
    Callee *callee = GetMember<Callee>(L, &func);
    if (callee == NULL) return DeadBindingError(L);
    return (callee->*func)(L);
  }
};

template <class Function>
struct DirectCallFunctionDispatchHelper;

template <class R, class... A>
struct DirectCallFunctionDispatchHelper<R (*)(A...)> {
  typedef R (*Func)(A...);
  static int DirectCallFunctionDispatcher(lua_State *L) {
    Func func;
    memcpy(&func, lua_touserdata(L, lua_upvalueindex(1)), sizeof(Func));
    return Invoker<R, A...>::Call(L, func, std::index_sequence_for<A...>());
  }
};

template <class Func>
struct IsRawMember : std::false_type {};
template <class C>
struct IsRawMember<int (C::*)(lua_State *)> : std::true_type {};

// Pushes the closure: the userdata goes below the nupvalues values already on the stack, so
// it is always upvalue 1.
inline void PushClosure(lua_State *L, lua_CFunction dispatcher, unsigned int nupvalues) {
  if (nupvalues > 0) lua_insert(L, -static_cast<int>(nupvalues) - 1);
  lua_pushcclosure(L, dispatcher, static_cast<int>(nupvalues) + 1);
}

}  // namespace LPCD

// Member function of an object (virtual members reach overrides through the object).
template <class Callee, class Func>
void lua_pushdirectclosure(lua_State *L, Callee *callee, Func func, unsigned int nupvalues) {
  static_assert(std::is_member_function_pointer_v<Func>, "a member function is expected");
  auto *block = static_cast<LPCD::MemberBlock<Func> *>(lua_newuserdata(L, sizeof(LPCD::MemberBlock<Func>)));
  block->mHead.mTarget = static_cast<void *>(callee);
  block->mHead.mGeneration = LPCD::RegisterBindingTarget(block->mHead.mTarget);
  memcpy(block->mFunc, &func, sizeof(Func));
  if constexpr (LPCD::IsRawMember<Func>::value) {
    LPCD::PushClosure(L, LPCD::lua_StateMemberDispatcher<Callee>::Dispatch, nupvalues);
  } else {
    LPCD::PushClosure(L, LPCD::DirectCallMemberDispatcherHelper<Callee, Func>::DirectCallMemberDispatcher,
                      nupvalues);
  }
}

// Free function.
template <class Func>
void lua_pushdirectclosure(lua_State *L, Func func, unsigned int nupvalues) {
  static_assert(std::is_pointer_v<Func> && std::is_function_v<std::remove_pointer_t<Func>>,
                "a function pointer is expected");
  memcpy(lua_newuserdata(L, sizeof(Func)), &func, sizeof(Func));
  LPCD::PushClosure(L, LPCD::DirectCallFunctionDispatchHelper<Func>::DirectCallFunctionDispatcher, nupvalues);
}

#endif
