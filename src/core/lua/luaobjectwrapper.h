#ifndef QUILLON_CORE_LUAOBJECTWRAPPER_H
#define QUILLON_CORE_LUAOBJECTWRAPPER_H

struct lua_State;

// Keeps one script value alive from program code: the value sits in the registry under a
// light userdata holding the wrapper's own address. Deleting the wrapper releases it.
class TLuaObjectWrapper
{
public:
  // Anchors the value on the top of the stack and pops it.
  explicit TLuaObjectWrapper(lua_State* L);
  virtual ~TLuaObjectWrapper();

  // Pushes the anchored value (nil once released).
  void Push() const;
  lua_State* GetState() const { return mState; }

protected:
  lua_State* mState;

private:
  TLuaObjectWrapper(const TLuaObjectWrapper&) = delete;
  TLuaObjectWrapper& operator=(const TLuaObjectWrapper&) = delete;
};

// A script function held by program code (button commands, style functions).
class TLuaFunction : public TLuaObjectWrapper
{
public:
  explicit TLuaFunction(lua_State* L) : TLuaObjectWrapper(L) {}
};

// The script's own value of a message that a script posted.
class TLuaMessage : public TLuaObjectWrapper
{
public:
  explicit TLuaMessage(lua_State* L) : TLuaObjectWrapper(L) {}
};

#endif
