#ifndef QUILLON_CORE_WINDOWSCRIPT_H
#define QUILLON_CORE_WINDOWSCRIPT_H

#include <map>
#include <vector>

#include "core/asset/asset.h"
#include "core/lua/script.h"
#include "core/base/str.h"

class TFlashHost;
class TLuaFunction;
class TLuaTable;
class TMessage;
class TWindow;
class TWindowStyle;

// The script host of the window system and owner of the program's one state: binds the
// UI functions, creates windows by type name from description tables, keeps the stack of
// windows being built, delivers messages and button commands to the waiting script, and
// plays movies. Main thread only.
class TWindowScript : public TScript
{
public:
  // Where the script coroutine is: suspended in its message wait, or not (running,
  // ended, or suspended somewhere else), or dead after a failed resume.
  enum EWaitState
  {
    kResumeFailed = 0,
    kNotWaited = 1,
    kWaitingForMessage = 3,
  };

  // Opens a new state when L is null, then runs the start-up script in it.
  explicit TWindowScript(lua_State* L = nullptr);
  ~TWindowScript() override;

  // Resumes the script waiting for a message with (nil, the function on the top of the
  // stack); declines (and pops it) when the script is not in its message wait.
  bool InjectFunction() override;
  // The task's step resumes the script wherever it is suspended.
  bool Animate() override;

  // Defines the script constructor of the type and maps the name to the class id.
  void AddWindowType(str name, TClassId classId);
  // The class id of a registered type; 0 when the name is not registered.
  TClassId GetWindowType(str name) const;
  void PushWindow(TWindow* w);
  // Keeps the bottom entry (the current modal).
  void PopWindow();
  // Restarts the window stack with the new top modal (null allowed).
  void NewModalWindow(TWindow* m);
  // The window whose children are being built; null when the stack is empty.
  TWindow* GetCurrentWindow() const;
  // Adopts w into the current window, initialises it from its description and makes it
  // the current window; false (and w destroyed) when it refuses its parent.
  bool InitWindow(TWindow* w, TWindowStyle& style);
  // Delivers m (owned from then on, may be null) and an optional command to the script.
  bool OnMessage(TMessage* m, TLuaFunction* command);
  // Returns the previous setting.
  bool EnableStringTable(bool enable);
  bool IsStringTableEnabled() const { return mStringTable; }
  // Ends a playing movie and wakes the waiting script.
  void CloseRequested();
  int GetWaitState() const { return mWaitState; }

  // The bodies of the bound globals.
  str LookupString(str label, str p1, str p2, str p3, str p4, str p5);
  str TagHotKey(str key, str label);
  int StripKeyFromLabel(lua_State* L);
  void SetFocus(str name);
  void SelectLayer(int layer);
  void FitToChildren();
  int GetWindowDepth();
  void ClearModalChildren();

private:
  TWindowScript(const TWindowScript&) = delete;
  TWindowScript& operator=(const TWindowScript&) = delete;

  void BindGlobals();
  // Resumes the script with the nargs values on the top; false when the resume failed.
  bool ResumeWait(int nargs);
  // Appends the value on the top of the stack to the script table named queue.
  void AppendToQueue(const char* queue);

  void PostCreate(TLuaTable* table, str typeName);
  str GetLabel(str name);
  void RegisterHotkey(str key, str button);
  void SetLabel(str name, str text);
  void SetBitmap(str name, str file, float scale);
  void SetPosition(str name, int x, int y);
  int SetCommand(lua_State* L);
  void SetWindowName(str name);
  void FillRect(TLuaTable* rect, TLuaTable* colour);
  unsigned GetTimer();
  bool EnableWindow(str name, bool enable);
  bool GetButtonToggleState(str name);
  void SetButtonToggleState(str name, bool on);
  void BoundPopWindow();
  bool StringToClipboard(str text);
  void UpdateWindow();
  str PushModal(str name);
  void DoPopModal(str name);
  int HandleGetMessage(lua_State* L);
  int GenericCreate(lua_State* L);
  TMessage* CreateCloseMessage();
  int PostMessage(lua_State* L);
  int PostMessageToParent(lua_State* L);
  bool StartMovie(str file, bool translate, bool allowInput);
  bool IsMoviePlaying();
  void StopMovie();
  bool ImageLoaded(str name);
  void DestroyWindow(str name);

  // The top modal's descendant of that name; null without one.
  TWindow* FindInTopModal(str name) const;
  // The first window of that name inside the top modal, then inside each window below it.
  TWindow* FindFromTopModalDown(str name) const;
  int Post(lua_State* L, bool toParent);

  std::vector<TWindow*> mWindowStack;
  std::map<str, TClassId> mWindowTypes;
  int mWaitState;
  bool mStringTable;
  TFlashHost* mMovie;
};

#endif
