/*
 * Drives a stack of modal layers from platform events: the mouse goes to the listeners or else to
 * the window under the pointer, keys go to the focus window, and the idle event runs the top
 * modal's tasks and draws. Handlers post messages to a queue that is drained before the event
 * returns, so one event's consequences are settled before the next. A closed window is only
 * unlinked and put on the destroy list; it is deleted when the next event starts, so pointers held
 * further up the call stack remain valid until then. OnDestroyWindow then removes a dying window
 * from the focus, listeners, queue and stack.
 */
#include "core/ui/windowmanager.h"

#include <algorithm>
#include <vector>

#include "core/ui/message.h"
#include "core/text/hbminivecdraw.h"
#include "core/ui/modalwindow.h"
#include "core/app/platform.h"
#include "core/gfx/renderer.h"
#include "core/ui/screen.h"
#include "core/base/tasklist.h"
#include "core/ui/windowscript.h"
#include "core/ui/windowspider.h"
#include "core/ui/xsellwindow.h"
#include "lpcd.h"
#include "lua.h"
#include "mac/event.h"

namespace {

bool Contains(const TRect& r, const TPoint& p)
{
  // Left and top are inside, right and bottom are not: a rectangle from 0 to 10 holds x = 0 to 9,
  // so two rectangles that share an edge never both claim a point.
  return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom;
}

bool NameMatches(TWindow* w, const str& name)
{
  return w->GetName() == name || w->GetIdText() == name;
}

// Glyphs drawn into a texture ask for a redraw through the rasteriser's hook.
void InvalidateFromRasteriser()
{
  if (TWindowManager* wm = TWindowManager::GetInstance()) wm->InvalidateScreen();
}

bool OverlayMouse()
{
  return TPlatform::GetConfig(TPlatform::kOverlayWindowMouseEvents, str()).to_int() != 0;
}

}  // namespace

TWindowManager::TWindowManager()
  : mScreen(nullptr),
    mStackChanged(false),
    mLastRedraw(0),
    mDrawingSuspended(false),
    mTopModalOnly(false),
    mRedrawPending(true),
    mFocusWindow(nullptr),
    mScript(nullptr)
{
  gInvalidateScreenHook = &InvalidateFromRasteriser;
}

TWindowManager::~TWindowManager()
{
  // With the listeners gone, no popped layer can be called for the mouse. The pops only schedule
  // the modals; ClearDestroyedWindows deletes them, and the queue has to be emptied after that.
  mMouseListeners.clear();
  while (!mModalStack.empty()) _PopModal();
  ClearDestroyedWindows();
  // Destroyed modals announce themselves; nobody is left to hear it.
  while (!mMessages.empty())
  {
    TMessage* m = mMessages.front();
    mMessages.pop_front();
    delete m;
  }
  mScreen = nullptr;
  mFocusWindow = nullptr;
  // The script global bound in AttachWindowScript refers to this object, so it must be cut off
  // before the object goes.
  LPCD::InvalidateBindings(this);
  if (gInvalidateScreenHook == &InvalidateFromRasteriser) gInvalidateScreenHook = nullptr;
}

TWindowManager* TWindowManager::GetInstance()
{
  TPlatform* platform = TPlatform::GetInstance();
  return platform ? platform->GetWindowManager() : nullptr;
}

TModalWindow* TWindowManager::GetTopModalWindow() const
{
  return mModalStack.empty() ? nullptr : mModalStack.front();
}

void TWindowManager::AttachWindowScript(TWindowScript* script)
{
  mScript = script;
  // Null only detaches: nothing is bound or registered then, and the calls that need a script do
  // nothing or return false.
  if (!script) return;
  script->AddWindowType("XSellWindow", TXSellWindow::ClassId());
  if (TModalWindow* top = GetTopModalWindow()) script->PushWindow(top);
  lua_State* L = script->GetState();
  lua_pushstring(L, "SetTopModalOnly");
  lua_pushdirectclosure(L, this, &TWindowManager::SetTopModalOnly, 0);
  lua_settable(L, LUA_GLOBALSINDEX);
  // Attached again, it must not join the list twice.
  TPlatform* platform = TPlatform::GetInstance();
  if (platform && !platform->GetTaskList()->Contains(script)) platform->AdoptTask(script);
}

void TWindowManager::AddWindowType(str name, TClassId classId)
{
  if (mScript) mScript->AddWindowType(name, classId);
}

bool TWindowManager::RunScript(TWindow* w, const char* file)
{
  if (!mScript) return false;
  // With w as the current window, whatever the script creates lands inside w. If the script opens
  // a modal, the window stack is reset to that modal, and PopWindow then leaves this single entry
  // alone.
  mScript->PushWindow(w);
  bool ok = mScript->RunScript(file);
  mScript->PopWindow();
  return ok;
}

void TWindowManager::DoLuaString(TWindow* w, str text)
{
  if (!mScript) return;
  mScript->PushWindow(w);
  mScript->DoLuaString(text, -1, 0);
  mScript->PopWindow();
}

bool TWindowManager::EnableStringTable(bool enable)
{
  return mScript ? mScript->EnableStringTable(enable) : false;
}

void TWindowManager::PostWindowMessage(TMessage* m)
{
  if (m) mMessages.push_back(m);
}

void TWindowManager::DispatchMessages()
{
  while (!mMessages.empty())
  {
    TMessage* m = mMessages.front();
    // The message leaves the queue before it is dispatched, because its handler may post more or
    // start a nested dispatch. The loop also handles what was posted meanwhile.
    mMessages.pop_front();
    DispatchWindowMessage(m);
  }
}

void TWindowManager::DispatchWindowMessage(TMessage* m)
{
  // Takes over m: the quit message is deleted here, SendWindowMessage consumes the others, and a
  // message that finds no window is deleted. An explicit target comes before the focus window, and
  // that before the top modal.
  if (!m) return;
  if (m->GetType() == TMessage::kQuitNow)
  {
    delete m;
    if (TPlatform* platform = TPlatform::GetInstance()) platform->Exit(0);
    return;
  }
  if (TWindow* target = m->GetTarget())
  {
    target->SendWindowMessage(m);
    return;
  }
  TWindow* from = mFocusWindow ? mFocusWindow : GetTopModalWindow();
  if (from)
    from->SendWindowMessage(m);
  else
    delete m;
}

bool TWindowManager::OnScriptMessage(TMessage* m, TLuaFunction* command)
{
  if (mScript) return mScript->OnMessage(m, command);
  delete m;
  return false;
}

void TWindowManager::GiveFocus(TWindow* w)
{
  TWindow* previous = mFocusWindow;
  // The new focus is recorded before the window is told, so a handler that moves the focus again
  // has the last word.
  mFocusWindow = w;
  if (w) w->OnSetFocus(previous);
}

void TWindowManager::PushModal(TModalWindow* m)
{
  if (!m) return;
  if (!mMouseListeners.empty())
  {
    // The list is emptied before the listeners are told, since OnMouseLeave may call
    // RemoveMouseListener and would otherwise change the list under this loop.
    std::list<TWindow*> listeners;
    listeners.swap(mMouseListeners);
    for (TWindow* w : listeners) w->OnMouseLeave();
  }
  TModalWindow* previous = GetTopModalWindow();
  mModalStack.push_front(m);
  if (previous)
  {
    // Every modal lies inside the one below it.
    previous->AdoptChild(m, false);
    // A covered layer's clock stands still. _PopModal does not restart it; PopModal does, once all
    // its pops are done.
    previous->GetClock()->Pause();
  }
  GiveFocus(m);
  if (mScript) mScript->NewModalWindow(m);
  m->OnNewParent();
  // This test comes after OnNewParent, which gets the chance to set a size first. A modal still 0
  // wide then fills its parent: over an 800 by 600 layer it becomes 800 by 600.
  if (m->GetWindowWidth() == 0 && m->GetParent())
    m->SetWindowSize(m->GetParent()->GetWindowWidth(), m->GetParent()->GetWindowHeight());
  InvalidateScreen();
}

void TWindowManager::SetScreen(TScreen* screen)
{
  mScreen = screen;
  if (!screen) return;
  PushModal(screen);
  TRect viewport = {0, 0, 0, 0};
  TRenderer::GetInstance()->GetViewport(&viewport);
  // The size is set after the push, so OnNewParent is called again for the screen to see its real
  // size. A negative extent becomes 0 rather than a huge unsigned number.
  screen->SetWindowSize(unsigned(std::max(viewport.right - viewport.left, 0)),
                        unsigned(std::max(viewport.bottom - viewport.top, 0)));
  screen->OnNewParent();
}

void TWindowManager::_PopModal()
{
  if (mModalStack.empty()) return;
  TModalWindow* top = mModalStack.front();
  if (top->GetParent()) top->GetParent()->OrphanChild(top);
  // This only schedules the deletion, so top can still be used below and by PopModal after the
  // call returns. Queued messages aimed into the popped layer lose their target here.
  SafeDestroyWindow(top);
  mModalStack.pop_front();
  top->DestroyTasks();
  if (!mModalStack.empty())
  {
    TModalWindow* next = mModalStack.front();
    if (mScript) mScript->NewModalWindow(next);
    GiveFocus(next);
  }
  else if (mScript)
  {
    mScript->NewModalWindow(nullptr);
  }
  TModalPoppedSpider spider;
  top->ForEachChild(&spider, false);
  if (top == mScreen) mScreen = nullptr;
  InvalidateScreen();
  // Tells a DrawLayer that is under way to stop, as its list of layers may still name the popped
  // modal.
  mStackChanged = true;
}

void TWindowManager::PopModal(str name)
{
  if (TModalWindow* top = GetTopModalWindow())
  {
    // Looks for the name before popping anything; without this check an unknown name would empty
    // the whole stack. With C on top of B on top of A, popping "B" removes C and B and leaves A.
    for (TWindow* w = top; w; w = w->GetParent())
    {
      if (!NameMatches(w, name)) continue;
      while (!mModalStack.empty())
      {
        TModalWindow* popped = mModalStack.front();
        _PopModal();
        if (NameMatches(popped, name)) break;
      }
      break;
    }
  }
  // Runs whether or not the name was found.
  if (TModalWindow* top = GetTopModalWindow()) top->GetClock()->Start();
}

void TWindowManager::AddMouseListener(TWindow* w)
{
  if (!w || IsMouseListener(w)) return;
  // The newest listener goes to the front and hears the mouse first.
  mMouseListeners.push_front(w);
}

void TWindowManager::RemoveMouseListener(TWindow* w)
{
  mMouseListeners.remove(w);
}

bool TWindowManager::IsMouseListener(TWindow* w) const
{
  return std::find(mMouseListeners.begin(), mMouseListeners.end(), w) != mMouseListeners.end();
}

void TWindowManager::SafeDestroyWindow(TWindow* w)
{
  if (!w) return;
  // A window scheduled twice must be listed once, or it would be deleted twice.
  if (std::find(mDestroyList.begin(), mDestroyList.end(), w) == mDestroyList.end())
    mDestroyList.push_back(w);
  for (TMessage* m : mMessages)
  {
    // The walk up the parents also catches messages aimed at a descendant of w. They stay queued
    // without a target and so go to the focus window or top modal.
    for (TWindow* t = m->GetTarget(); t; t = t->GetParent())
    {
      if (t == w)
      {
        m->SetTarget(nullptr);
        break;
      }
    }
  }
  mMouseListeners.remove(w);
}

void TWindowManager::ClearDestroyedWindows()
{
  if (mDestroyList.empty()) return;
  // Deleting a window may schedule more.
  while (!mDestroyList.empty())
  {
    // The loop works on a list of its own, so destructors can add to mDestroyList without
    // disturbing it.
    std::list<TWindow*> windows;
    windows.swap(mDestroyList);
    for (TWindow* w : windows) delete w;
  }
  InvalidateScreen();
}

void TWindowManager::OnDestroyWindow(TWindow* w)
{
  if (mFocusWindow == w) mFocusWindow = nullptr;
  mMouseListeners.remove(w);
  // Each modal is a child of the one below it, so this walk visits the layers from the top down
  // and ends at the first parent that is not a modal.
  for (TWindow* m = GetTopModalWindow(); m; m = m->GetParent())
  {
    TModalWindow* modal = m->GetCast<TModalWindow>();
    if (!modal) break;
    if (modal->GetDefaultFocus() == w) modal->SetDefaultFocus(nullptr);
  }
  for (TMessage* m : mMessages)
  {
    if (m->GetTarget() == w) m->SetTarget(nullptr);
  }
  if (mScreen == w) mScreen = nullptr;
  mModalStack.remove_if([w](TModalWindow* m) { return static_cast<TWindow*>(m) == w; });
}

void TWindowManager::RouteMouse(const TEvent& event)
{
  // The stack must not be empty here; HandleEvent sees to that.
  TModalWindow* top = GetTopModalWindow();
  // While there are listeners they get the mouse alone, and no window is looked up under the
  // pointer.
  if (!mMouseListeners.empty())
  {
    // A listener may remove itself or others while it is called.
    std::vector<TWindow*> listeners(mMouseListeners.begin(), mMouseListeners.end());
    for (TWindow* listener : listeners)
    {
      if (!IsMouseListener(listener)) continue;
      TRect r;
      listener->GetWindowRect(&r);
      TPoint p = {event.x, event.y};
      bool deliver = true;
      if (!Contains(r, p))
      {
        // A listener is told when the pointer is outside it but still gets the event, unless it
        // gave up listening in response. That lets it follow a drag beyond its edges.
        listener->OnMouseLeave();
        deliver = IsMouseListener(listener);
      }
      if (deliver)
      {
        TEvent copy = event;
        listener->ScreenToClient(&p);
        copy.x = p.x;
        copy.y = p.y;
        listener->HandleEvent(&copy, false);
      }
      // Once a handler has changed the top modal, the remaining listeners belong to a layer that
      // no longer has the input.
      if (GetTopModalWindow() != top) break;
    }
    DispatchMessages();
    return;
  }

  TPoint p = {event.x, event.y};
  top->ScreenToClient(&p);
  TWindow* w = top->ChildWindowFromPoint(p, -1);
  if (!w) w = top;
  TEvent copy = event;
  TPoint q = {event.x, event.y};
  w->ScreenToClient(&q);
  copy.x = q.x;
  copy.y = q.y;
  bool handled = w->HandleEvent(&copy, false);
  if (!handled && OverlayMouse() && event.type == TEvent::kEvMouseUp)
    PostWindowMessage(new TMessage(TMessage::kPressAnyKey, "mouse:up"));
  DispatchMessages();
}

void TWindowManager::HandleEvent(TEvent* event)
{
  ClearDestroyedWindows();
  if (mModalStack.empty()) return;
  TModalWindow* top = mModalStack.front();
  if (!top)
  {
    if (TPlatform* platform = TPlatform::GetInstance()) platform->Exit(0);
    return;
  }
  TEvent copy = *event;
  switch (event->type)
  {
  case TEvent::kEvIdle:
    // Tasks may post messages and so may drawing, hence the queue is drained both before and after
    // DrawStack.
    top->DoModalProcess(TTask::kEventLoopPass);
    DispatchMessages();
    DrawStack();
    DispatchMessages();
    break;
  case TEvent::kEvMouseDown:
  case TEvent::kEvMouseButton:
  case TEvent::kEvMouseUp:
  case TEvent::kEvMouseMove:
    RouteMouse(copy);
    break;
  case TEvent::kEvMouseExit:
  {
    std::vector<TWindow*> listeners(mMouseListeners.begin(), mMouseListeners.end());
    for (TWindow* listener : listeners)
    {
      if (!IsMouseListener(listener)) continue;
      listener->OnMouseLeave();
      if (GetTopModalWindow() != top) break;
    }
    DispatchMessages();
    break;
  }
  case TEvent::kEvKeyDown:
  case TEvent::kEvKeyUp:
  case TEvent::kEvChar:
  case TEvent::kEvUnicodeChar:
  {
    TWindow* target = mFocusWindow ? mFocusWindow : top;
    target->HandleEvent(&copy, false);
    DispatchMessages();
    break;
  }
  case TEvent::kEvActivate:
    break;
  default:
    // The queued messages may pop or push modals, so the top one is fetched again afterwards.
    DispatchMessages();
    if (TModalWindow* now = GetTopModalWindow()) now->HandleEvent(event, false);
    break;
  }
}

void TWindowManager::DrawStack()
{
  mStackChanged = false;
  TPlatform* platform = TPlatform::GetInstance();
  if (!platform || mDrawingSuspended || !mRedrawPending || !platform->GetDisplayReady()) return;
  unsigned now = platform->Timer();
  unsigned interval = platform->IsForeground() ? kForegroundRedraw : kBackgroundRedraw;
  // With the last redraw at 1000, the next can come at 1012 in the foreground or at 1200 in the
  // background. mRedrawPending stays set on an early return, so a later idle event tries again.
  if (now < mLastRedraw + interval) return;
  mLastRedraw = now;

  TModalWindow* top = GetTopModalWindow();
  if (!top) return;
  if (platform->GetDisplayReady())
  {
    platform->GetTaskList()->DoAll(TTask::kDrawPass);
    top->DoModalProcess(TTask::kDrawPass);
  }
  TRenderer* renderer = TRenderer::GetInstance();
  if (!renderer->BeginDraw(false)) return;
  // Cleared before drawing, so that a window which invalidates the screen while it is drawn gets
  // another frame.
  mRedrawPending = false;
  DrawLayer(TWindow::kDrawNormal);
  renderer->EndDraw(true);
}

void TWindowManager::DrawLayer(TWindow::EDrawMode mode)
{
  if (mStackChanged || !TPlatform::GetInstance() || mModalStack.empty()) return;
  if (mTopModalOnly)
  {
    mModalStack.front()->DoDraw(mode);
    return;
  }
  std::list<TModalWindow*>::iterator lowest = std::prev(mModalStack.end());
  // Searches from the top for the first opaque modal of the screen's size, which hides everything
  // beneath it. With a dialog over such a modal over the screen, only the modal and the dialog are
  // drawn. If there is none, drawing starts at the bottom of the stack.
  for (std::list<TModalWindow*>::iterator it = mModalStack.begin(); it != mModalStack.end(); ++it)
  {
    TModalWindow* m = *it;
    if ((m->GetFlags() & TWindow::kOpaque) && mScreen &&
        m->GetWindowWidth() == mScreen->GetWindowWidth() &&
        m->GetWindowHeight() == mScreen->GetWindowHeight())
    {
      lowest = it;
      break;
    }
  }
  // Lower layers first; a handler that pops a modal ends the drawing.
  std::vector<TModalWindow*> layers;
  for (std::list<TModalWindow*>::iterator it = lowest;; --it)
  {
    layers.push_back(*it);
    // The test stands before the decrement because an iterator must not move in front of begin().
    if (it == mModalStack.begin()) break;
  }
  for (TModalWindow* m : layers)
  {
    m->DoDraw(mode);
    if (mStackChanged) break;
  }
}
