/*
 * Runs one modal layer: its tasks, its clock, its focus and its keys. The clock is paused at
 * construction and starts when the window gets a parent. Keys reach buttons in two ways: Enter and
 * Escape go to the default and cancel buttons, other keys through a map of hotkeys to button
 * names. Both sides of that map use the normalized key text, so registration and lookup agree.
 */
#include "core/ui/modalwindow.h"

#include <cctype>

#include "core/ui/button.h"
#include "core/ui/message.h"
#include "core/base/tasklist.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowspider.h"
#include "core/base/log.h"
#include "mac/event.h"

namespace {

char Upper(char c)
{
  return char(std::toupper(static_cast<unsigned char>(c)));
}

}  // namespace

TModalWindow::TModalWindow() : mTasks(new TTaskList), mDefaultFocus(nullptr)
{
  mFlags |= kModal | kFocusOnClick;
  if (!mClock.IsPaused()) mClock.Pause();
}

TModalWindow::~TModalWindow()
{
  // Scripts that opened the modal wait for exactly this message.
  if (TWindowManager* wm = TWindowManager::GetInstance())
    wm->PostWindowMessage(new TMessage(TMessage::kModalClosed, GetIdText()));
  delete mTasks;
  mTasks = nullptr;
  mHotkeys.clear();
  mOpaqueChildren.clear();
}

bool TModalWindow::OnNewParent()
{
  mClock.Start();
  return true;
}

void TModalWindow::PostChildrenInit(TWindowStyle& style)
{
  // The window takes its size from its children before the base class continues with the style.
  FitToChildren();
  TWindow::PostChildrenInit(style);
}

// Only kCloseWindow is handled. It pops the modal named in the message; with an empty name it is
// consumed and nothing is popped.
bool TModalWindow::OnMessage(TMessage* m)
{
  if (m->GetType() != TMessage::kCloseWindow) return false;
  if (m->GetName().length() > 0)
  {
    if (TWindowManager* wm = TWindowManager::GetInstance()) wm->PopModal(m->GetName());
  }
  return true;
}

bool TModalWindow::OnChar(char c)
{
  if (c != char(TEvent::kEnter) && c != char(TEvent::kEscape)) return false;
  FindDefault finder;
  ForEachChild(&finder, false);
  TButton* button = c == char(TEvent::kEnter) ? finder.mDefault : finder.mCancel;
  // Without such a button, or when its command reports false, kDefaultAction is sent from the
  // focus window, or from this modal if nothing has the focus.
  if (button && button->DoCommand()) return true;

  TWindowManager* wm = TWindowManager::GetInstance();
  TWindow* from = wm && wm->GetFocusWindow() ? wm->GetFocusWindow() : this;
  from->SendWindowMessage(new TMessage(TMessage::kDefaultAction, str()));
  return true;
}

bool TModalWindow::OnKeyDown(char c, unsigned modifiers)
{
  str text;
  if (modifiers & TEvent::kShift) text += "shift-";
  if (modifiers & TEvent::kControl) text += "ctrl-";
  if (modifiers & TEvent::kOption) text += "alt-";
  text += c;
  std::map<str, str>::iterator it = mHotkeys.find(NormalizeKeyString(text));
  // A binding with the exact modifiers wins over an "@" binding, which is looked up without them.
  if (it == mHotkeys.end()) it = mHotkeys.find(str("@") + c);
  if (it == mHotkeys.end()) return false;
  str button = it->second;
  PressButton(button);
  return true;
}

void TModalWindow::OnSetFocus(TWindow*)
{
  if (!mDefaultFocus) return;
  TWindowManager* wm = TWindowManager::GetInstance();
  if (!wm) return;
  // The old focus window is read before the change, so that the default window can be told whom it
  // replaces.
  TWindow* previous = wm->GetFocusWindow();
  wm->SetFocusWindow(mDefaultFocus);
  mDefaultFocus->OnSetFocus(previous);
}

void TModalWindow::AddHotkey(str key, str buttonName)
{
  key = NormalizeKeyString(key);
  if (buttonName.length() == 0)
    mHotkeys.erase(key);
  else
    mHotkeys[key] = buttonName;
}

void TModalWindow::AdoptTask(TTask* task)
{
  mTasks->AdoptTask(task);
}

void TModalWindow::DestroyTasks()
{
  mTasks->DestroyAll();
}

void TModalWindow::DoModalProcess(TTask::ETaskContext context)
{
  mTasks->DoAll(context);
}

void TModalWindow::SetDefaultFocus(TWindow* window)
{
  mDefaultFocus = window;
  TWindowManager* wm = TWindowManager::GetInstance();
  // The focus moves at once only if the modal itself holds it; a child that has the focus keeps
  // it.
  if (!wm || wm->GetFocusWindow() != this) return;
  wm->SetFocusWindow(window);
  if (window) window->OnSetFocus(this);
}

void TModalWindow::SetOpaqueChild(TWindow* window, bool opaque)
{
  if (opaque)
    mOpaqueChildren.insert(window);
  else
    mOpaqueChildren.erase(window);
  // The modal stays opaque until the last opaque child is taken out of the set.
  SetFlags(mOpaqueChildren.empty() ? (mFlags & ~unsigned(kOpaque)) : (mFlags | kOpaque));
}

// "Control-Shift-a" becomes "shift-ctrl-A": the prefixes are searched for anywhere in the text and
// written in a fixed order, and "control-" counts as "ctrl-". An empty key stays empty.
str TModalWindow::NormalizeKeyString(str key)
{
  str lower = key;
  lower.downcase();
  unsigned n = lower.length();
  if (n == 0) return lower;
  char last = Upper(lower[n - 1]);
  if (n > 1 && lower[0] == '@') return str("@") + last;
  str result;
  if (lower.find(str("shift-")) >= 0) result += "shift-";
  if (lower.find(str("ctrl-")) >= 0 || lower.find(str("control-")) >= 0) result += "ctrl-";
  if (lower.find(str("alt-")) >= 0) result += "alt-";
  result += last;
  return result;
}

void TModalWindow::PressButton(str name)
{
  TWindow* window = GetChildWindow(name, -1);
  TButton* button = window ? window->GetCast<TButton>() : nullptr;
  if (button)
    button->Press();
  else
    WriteDbg("ERROR: Hot key button not found. Button:'%s'", name.c_str());
}
