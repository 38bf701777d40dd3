/*
 * Keeps a stack of raw window pointers for the script host, and sets up the TMessage metatable in
 * its state on construction.
 */
#include "core/windowscript.h"

#include "core/message.h"

TWindowScript::TWindowScript(lua_State* L) : TScript(L), mStringTable(false)
{
  TMessage::CreateMetatable(GetState());
}

TWindowScript::~TWindowScript() {}

bool TWindowScript::InjectFunction()
{
  return TScript::InjectFunction();
}

void TWindowScript::AddWindowType(str, TClassId) {}

void TWindowScript::PushWindow(TWindow* w)
{
  mWindowStack.push_back(w);
}

void TWindowScript::PopWindow()
{
  // The bottom window stays: with one entry or none this does nothing, so NewModalWindow is what
  // replaces it.
  if (mWindowStack.size() > 1) mWindowStack.pop_back();
}

void TWindowScript::NewModalWindow(TWindow* m)
{
  mWindowStack.clear();
  mWindowStack.push_back(m);
}

bool TWindowScript::OnMessage(TMessage* m, TLuaFunction*)
{
  delete m;
  return false;
}

bool TWindowScript::EnableStringTable(bool enable)
{
  bool previous = mStringTable;
  mStringTable = enable;
  return previous;
}
