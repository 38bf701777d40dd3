#ifndef QUILLON_CORE_MODALWINDOW_H
#define QUILLON_CORE_MODALWINDOW_H

#include <map>
#include <set>

#include "core/base/clock.h"
#include "core/base/task.h"
#include "core/ui/window.h"

class TTaskList;

// One layer of the modal stack: a dialog, a screen of the game, or the screen window.
// It has its own task list and clock (paused while another modal covers it), a default
// focus window, hotkeys, and Enter and Escape handling; its destruction announces itself
// with a kModalClosed message.
class TModalWindow : public TWindow
{
public:
  TModalWindow();
  ~TModalWindow() override;

  const char* GetTypeName() const override { return "TModalWindow"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TWindow::IsKindOf(classId);
  }
  bool OnNewParent() override;
  void PostChildrenInit(TWindowStyle& style) override;
  bool OnMessage(TMessage* m) override;
  bool OnChar(char c) override;
  bool OnKeyDown(char c, unsigned modifiers) override;
  void OnSetFocus(TWindow* previous) override;
  // An empty button name removes the key.
  virtual void AddHotkey(str key, str buttonName);

  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TModalWindow::ClassId); }

  void AdoptTask(TTask* task);
  void DestroyTasks();
  void DoModalProcess(TTask::ETaskContext context);
  TTaskList* GetTaskList() const { return mTasks; }
  TClock* GetClock() { return &mClock; }

  void SetDefaultFocus(TWindow* window);
  TWindow* GetDefaultFocus() const { return mDefaultFocus; }
  void SetOpaqueChild(TWindow* window, bool opaque);
  bool HasOpaqueChild(TWindow* window) const { return mOpaqueChildren.count(window) != 0; }

  // The canonical form of a key text: "shift-", "ctrl-", "alt-" in that order, then the
  // upper-case last character; "@" followed by one character names that exact character.
  static str NormalizeKeyString(str key);
  void PressButton(str name);

private:
  TTaskList* mTasks;
  TWindow* mDefaultFocus;
  std::set<TWindow*> mOpaqueChildren;
  TClock mClock;
  std::map<str, str> mHotkeys;
};

#endif
