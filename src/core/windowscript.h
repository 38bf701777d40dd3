#ifndef QUILLON_CORE_WINDOWSCRIPT_H
#define QUILLON_CORE_WINDOWSCRIPT_H

#include <vector>

#include "core/asset.h"
#include "core/script.h"
#include "core/str.h"

class TLuaFunction;
class TMessage;
class TWindow;

// The script host of the window system and owner of the program's one state.
class TWindowScript : public TScript
{
public:
  explicit TWindowScript(lua_State* L = nullptr);
  ~TWindowScript() override;

  bool InjectFunction() override;

  void AddWindowType(str name, TClassId classId);
  void PushWindow(TWindow* w);
  void PopWindow();
  void NewModalWindow(TWindow* m);
  // Takes ownership of m.
  bool OnMessage(TMessage* m, TLuaFunction* command);
  bool EnableStringTable(bool enable);

private:
  std::vector<TWindow*> mWindowStack;
  bool mStringTable;
};

#endif
