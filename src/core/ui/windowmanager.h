#ifndef QUILLON_CORE_WINDOWMANAGER_H
#define QUILLON_CORE_WINDOWMANAGER_H

#include <list>

#include "core/asset/asset.h"
#include "core/base/str.h"
#include "core/ui/window.h"

class TLuaFunction;
class TMessage;
class TModalWindow;
class TScreen;
class TWindowScript;
struct TEvent;

// The one window manager: the modal stack, focus, mouse listeners, the message queue,
// deferred destruction of closed windows and the redraw schedule. Main thread only;
// handlers called from here may push and pop modals, close windows and post messages.
class TWindowManager
{
public:
  // Redraw intervals in milliseconds.
  static const unsigned kForegroundRedraw = 12;
  static const unsigned kBackgroundRedraw = 200;

  TWindowManager();
  virtual ~TWindowManager();

  // The platform's window manager; null without a platform.
  static TWindowManager* GetInstance();
  TWindowScript* GetScript() const { return mScript; }
  // The front of the modal stack; null when it is empty.
  TModalWindow* GetTopModalWindow() const;
  TScreen* GetScreen() const { return mScreen; }
  const std::list<TModalWindow*>& GetModalStack() const { return mModalStack; }

  void InvalidateScreen() { mRedrawPending = true; }
  bool IsRedrawPending() const { return mRedrawPending; }
  void SetTopModalOnly(bool only) { mTopModalOnly = only; }
  // The movie host sets it while a movie plays: nothing is redrawn then.
  void SetDrawingSuspended(bool suspended) { mDrawingSuspended = suspended; }
  bool IsDrawingSuspended() const { return mDrawingSuspended; }

  void AttachWindowScript(TWindowScript* script);
  void AddWindowType(str name, TClassId classId);
  // Runs a script file or text with w as the script's current window.
  bool RunScript(TWindow* w, const char* file);
  void DoLuaString(TWindow* w, str text);
  // Returns the previous setting (false without a script).
  bool EnableStringTable(bool enable);

  // Messages: the queue owns a posted message until it is dispatched.
  void PostWindowMessage(TMessage* m);
  void DispatchMessages();
  void DispatchWindowMessage(TMessage* m);
  // Hands m (owned from then on) and an optional command to the script layer.
  bool OnScriptMessage(TMessage* m, TLuaFunction* command);
  unsigned GetQueuedMessageCount() const { return unsigned(mMessages.size()); }

  // Modal stack.
  void PushModal(TModalWindow* m);
  void SetScreen(TScreen* screen);
  void _PopModal();
  // Pops the modal named name (its name or id text) and every modal above it.
  void PopModal(str name);

  // Windows.
  void AddMouseListener(TWindow* w);
  void RemoveMouseListener(TWindow* w);
  bool IsMouseListener(TWindow* w) const;
  // Schedules an orphaned window for deletion at the start of the next event.
  void SafeDestroyWindow(TWindow* w);
  void ClearDestroyedWindows();
  // Every window's destructor calls it.
  void OnDestroyWindow(TWindow* w);

  TWindow* GetFocusWindow() const { return mFocusWindow; }
  // Makes w the focus window without telling anyone.
  void SetFocusWindow(TWindow* w) { mFocusWindow = w; }

  // Events and drawing.
  void HandleEvent(TEvent* event);
  void DrawStack();
  void DrawLayer(TWindow::EDrawMode mode);

private:
  TWindowManager(const TWindowManager&) = delete;
  TWindowManager& operator=(const TWindowManager&) = delete;

  void RouteMouse(const TEvent& event);
  void GiveFocus(TWindow* w);

  TScreen* mScreen;
  bool mStackChanged;
  unsigned mLastRedraw;
  std::list<TModalWindow*> mModalStack;
  std::list<TWindow*> mDestroyList;
  bool mDrawingSuspended;
  bool mTopModalOnly;
  bool mRedrawPending;
  std::list<TWindow*> mMouseListeners;
  TWindow* mFocusWindow;
  TWindowScript* mScript;
  std::list<TMessage*> mMessages;
};

#endif
