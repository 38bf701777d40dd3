#ifndef QUILLON_CORE_MESSAGE_H
#define QUILLON_CORE_MESSAGE_H

#include "core/asset/asset.h"
#include "core/lua/luaobjectwrapper.h"
#include "core/base/str.h"

struct lua_State;
class TWindow;

// The notification that windows, the window manager, game code and scripts exchange.
// Whoever holds a message last owns it; one that nobody takes is deleted.
class TMessage
{
public:
  enum EMessageType
  {
    kGeneric = 0,
    kCloseWindow = 1,
    kDefaultAction = 2,
    kButtonPress = 3,
    kPressAnyKey = 4,
    kQuitNow = 5,
    kModalClosed = 6,
    kTextEditChanged = 7,
    kCommandOnly = 8,
    kSliderValChanged = 9,
    kSliderMouseUp = 10,
    kSliderPageUp = 11,
    kSliderPageDown = 12,
    kUserMessageBase = 1000,
  };

  // The registry key of the metatable of message boxes.
  static const char* const kMetatableKey;

  TMessage() : mType(kGeneric), mTarget(nullptr) {}
  TMessage(int type, str name, TWindow* target = nullptr) : mType(type), mName(name), mTarget(target) {}

  virtual const char* GetTypeName() const { return "TMessage"; }
  virtual bool IsKindOf(TClassId classId) const { return classId == ClassId(); }
  virtual ~TMessage() {}

  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TMessage::ClassId); }

  int GetType() const { return mType; }
  void SetType(int type) { mType = type; }
  const str& GetName() const { return mName; }
  void SetName(str name) { mName = name; }
  TWindow* GetTarget() const { return mTarget; }
  void SetTarget(TWindow* target) { mTarget = target; }

  // Creates the metatable of message boxes in the registry: __gc deletes the boxed
  // message, __index answers "type" and "name".
  static void CreateMetatable(lua_State* L);
  // Pushes a new box that owns m (nil for a null m).
  static void PushBox(lua_State* L, TMessage* m);
  // Pushes the script value of m: for a message a script posted, the script's own
  // message (and m is deleted); otherwise a new box that owns m.
  static void PushScriptValue(lua_State* L, TMessage* m);
  // The message held by the box at idx; null for nil and for anything but a message box.
  static TMessage* FromLua(lua_State* L, int idx);

private:
  TMessage(const TMessage&) = delete;
  TMessage& operator=(const TMessage&) = delete;

  int mType;
  str mName;
  TWindow* mTarget;
};

// A message posted from a script: copies the script message's fields and keeps the
// script's value alive until the wrapper is deleted.
class TLuaMessageWrapper : public TMessage
{
public:
  // Anchors the message box at idx of L.
  TLuaMessageWrapper(lua_State* L, int idx);

  const char* GetTypeName() const override { return "TLuaMessageWrapper"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TMessage::IsKindOf(classId);
  }
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TLuaMessageWrapper::ClassId); }

  // Pushes the script's own message value.
  void PushScriptMessage() const { mMessage.Push(); }
  // The message held by the script's box (the very object the script made).
  TMessage* GetScriptMessage() const;

private:
  TLuaMessage mMessage;
};

// A new message with that type and name and no target.
TMessage* CreateNamedMessage(int type, str name);

#endif
