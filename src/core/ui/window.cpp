/*
 * Keeps a tree of rectangles, places them from style values, draws them and passes events and
 * messages through the tree. Each window owns its children; the front of mChildren is the topmost
 * one, so hit testing walks the list forward and drawing walks it in reverse. mRect is relative to
 * the parent, and positions are summed up the chain when screen coordinates are needed. The
 * nearest window flagged kModal bounds much of this: events and messages climb no further, and
 * animations and opaque children are registered with it.
 */
#include "core/ui/window.h"

#include <algorithm>
#include <climits>
#include <iterator>

#include "core/ui/message.h"
#include "core/ui/modalwindow.h"
#include "core/gfx/renderer.h"
#include "core/ui/screen.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowspider.h"
#include "core/ui/windowstyle.h"
#include "mac/event.h"

int TWindow::mNextId = 0;

namespace {

void Invalidate()
{
  if (TWindowManager* wm = TWindowManager::GetInstance()) wm->InvalidateScreen();
}

const int kPlacementLimit = 100000000;

int Half(int v)
{
  return v / 2;
}

bool Contains(const TRect& r, const TPoint& p)
{
  return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom;
}

// Enabled for hit testing: bit 8 on the window and every window above it up to and
// including the nearest modal layer (or the root when there is none).
bool HitEnabled(const TWindow* w)
{
  for (; w; w = w->GetParent())
  {
    if (!(w->GetFlags() & TWindow::kEnabled)) return false;
    if (w->GetFlags() & TWindow::kModal) return true;
  }
  return true;
}

int32_t ToInt(uint32_t v)
{
  return v > uint32_t(INT_MAX) ? INT_MAX : int32_t(v);
}

uint32_t ToUnsigned(int32_t v)
{
  // Window coordinates can be negative while the renderer's clip is unsigned; -5 becomes 0 instead
  // of a huge value.
  return v < 0 ? 0u : uint32_t(v);
}

bool IsMouseEvent(unsigned type)
{
  return type >= TEvent::kEvMouseDown && type <= TEvent::kEvMouseMove;
}

}  // namespace

TWindow* TWindowDynamicCreate()
{
  return new TWindow;
}

TWindow* TWindow::CreateFromId(TClassId classId)
{
  // A class id is the address of a factory function, as in TText::ClassId, so anything but 0 is
  // called directly. Pass only ids obtained that way.
  if (classId == 0) return nullptr;
  TWindow* (*factory)() = reinterpret_cast<TWindow* (*)()>(classId);
  return factory();
}

TWindow::TWindow()
  : mParent(nullptr),
    mRect{0, 0, 0, 0},
    mFlags(kEnabled),
    mId(mNextId++),
    mAnimation(nullptr)
{
}

TWindow::~TWindow()
{
  if (mAnimation)
  {
    // The modal layer has adopted the animation task, which can outlive this window and must not
    // call back into it.
    mAnimation->ClearWindow();
    mAnimation = nullptr;
  }
  Invalidate();
  if (TModalWindow* modal = FindParentModal()) modal->SetOpaqueChild(this, false);
  TChildList children;
  // The list is emptied before the children die, so nothing that runs during their destruction
  // finds a half-deleted child in it.
  children.swap(mChildren);
  for (TWindow* child : children) delete child;
  if (TWindowManager* wm = TWindowManager::GetInstance()) wm->OnDestroyWindow(this);
}

void TWindow::Init(TWindowStyle& style)
{
  mName = style.GetString("name", str());
  SizeAndPositionFromStyle(style);
}

void TWindow::PostChildrenInit(TWindowStyle& style)
{
  if (style.GetBool("fit", false)) FitToChildren();
  // The second pass settles what Init had to leave open, such as a centred position whose size was
  // unknown until the children were fitted. Coordinates and sizes already nonzero are kept.
  SizeAndPositionFromStyle(style);
}

bool TWindow::AdoptChild(TWindow* child, bool notify)
{
  if (!child) return false;
  // Adopting a present child adds no second entry. A child still listed under another parent must
  // be orphaned there first, because only this list is looked at.
  if (std::find(mChildren.begin(), mChildren.end(), child) == mChildren.end())
  {
    mChildren.push_front(child);
    child->mParent = this;
  }
  if (!notify) return true;
  if (child->OnNewParent()) return true;
  child->mParent = nullptr;
  mChildren.remove(child);
  child->SetWindowSize(child->GetWindowWidth(), child->GetWindowHeight());
  return false;
}

void TWindow::OrphanChild(TWindow* child)
{
  if (!child) return;
  TChildList::iterator it = std::find(mChildren.begin(), mChildren.end(), child);
  if (it != mChildren.end())
  {
    mChildren.erase(it);
    Invalidate();
  }
  // Must come before mParent is cleared, because the modal layer is found through it. The child is
  // not deleted here, so the caller has to keep track of it.
  if (TModalWindow* modal = child->FindParentModal()) modal->SetOpaqueChild(child, false);
  child->mParent = nullptr;
}

void TWindow::SetFlags(unsigned flags)
{
  unsigned old = mFlags;
  // Callers set bits 8 to 15; the low byte is kept and higher bits are dropped: 0x0103 with flags
  // 0x0200 gives 0x0203.
  mFlags = (flags & 0xFF00u) | (mFlags & 0xFFu);
  if ((old ^ mFlags) & kEnabled) Invalidate();
  UpdateOpacity(false);
}

// Lists the window as opaque with its modal layer when it has kOpaque and exactly the size of the
// reference, and unlists it otherwise. Position plays no part in the test.
void TWindow::UpdateOpacity(bool againstScreen)
{
  TModalWindow* modal = FindParentModal();
  if (!modal) return;
  bool member = false;
  if (mFlags & kOpaque)
  {
    const TWindow* reference = modal;
    if (againstScreen)
    {
      TWindowManager* wm = TWindowManager::GetInstance();
      reference = wm ? wm->GetScreen() : nullptr;
    }
    member = reference && GetWindowWidth() == reference->GetWindowWidth() &&
             GetWindowHeight() == reference->GetWindowHeight();
  }
  modal->SetOpaqueChild(this, member);
}

str TWindow::GetIdText() const
{
  return str::getFormatted("%8x", unsigned(mId));
}

void TWindow::DestroyAllChildren()
{
  ChildrenDelete spider(this, TWindowManager::GetInstance());
  ForEachChild(&spider, false);
}

TWindow* TWindow::GetChildWindow(str name, int depth)
{
  if (mName == name) return this;
  // Depth counts the levels below this window; a start of -1 never meets 0 and searches the whole
  // subtree.
  if (depth == 0) return nullptr;
  for (TWindow* child : mChildren)
  {
    if (TWindow* found = child->GetChildWindow(name, depth - 1)) return found;
  }
  return nullptr;
}

TModalWindow* TWindow::FindParentModal() const
{
  for (TWindow* w = mParent; w; w = w->mParent)
  {
    // A flagged window of another class ends the search with null, so the cast is not applied to
    // it. A modal window already in the TWindow destructor answers with the base IsKindOf.
    if (w->mFlags & kModal)
      return w->IsKindOf(TModalWindow::ClassId()) ? static_cast<TModalWindow*>(w) : nullptr;
  }
  return nullptr;
}

void TWindow::ForEachChild(TWindowSpider* spider, bool backwards)
{
  if (!backwards)
  {
    for (TChildList::iterator it = mChildren.begin(); it != mChildren.end();)
    {
      // Steps on before the call, so the spider may delete or orphan the child it is given, but
      // not the next one.
      TWindow* child = *it++;
      if (!spider->Process(child)) return;
    }
    return;
  }
  if (mChildren.empty()) return;
  TChildList::iterator it = std::prev(mChildren.end());
  for (;;)
  {
    TWindow* child = *it;
    bool last = it == mChildren.begin();
    TChildList::iterator previous = last ? it : std::prev(it);
    if (!spider->Process(child) || last) return;
    it = previous;
  }
}

bool TWindow::IsEnabled() const
{
  for (const TWindow* w = this; w; w = w->mParent)
  {
    if (w->mFlags & kModal) return (w->mFlags & kEnabled) != 0;
    if (!(w->mFlags & kEnabled)) return false;
  }
  // No modal layer above means not enabled, unlike HitEnabled, which accepts such a chain.
  return false;
}

void TWindow::GetClientRect(TRect* rect) const
{
  *rect = TRect{0, 0, int32_t(GetWindowWidth()), int32_t(GetWindowHeight())};
}

void TWindow::GetWindowRect(TRect* rect) const
{
  if (!mParent)
  {
    *rect = mRect;
    return;
  }
  TRect parent;
  mParent->GetWindowRect(&parent);
  int32_t left = parent.left + mRect.left;
  int32_t top = parent.top + mRect.top;
  *rect = TRect{left, top, left + int32_t(GetWindowWidth()), top + int32_t(GetWindowHeight())};
}

void TWindow::ClientToParent(TPoint* p) const
{
  p->x += mRect.left;
  p->y += mRect.top;
}

void TWindow::ScreenToClient(TPoint* p) const
{
  TRect r;
  GetWindowRect(&r);
  p->x -= r.left;
  p->y -= r.top;
}

void TWindow::SetWindowPos(int x, int y)
{
  int32_t w = int32_t(GetWindowWidth());
  int32_t h = int32_t(GetWindowHeight());
  mRect = TRect{x, y, x + w, y + h};
  Invalidate();
}

void TWindow::SetWindowSize(unsigned w, unsigned h)
{
  mRect.right = mRect.left + int32_t(w);
  mRect.bottom = mRect.top + int32_t(h);
  Invalidate();
  UpdateOpacity(true);
}

void TWindow::FitToChildren()
{
  GetLargest spider{int(GetWindowWidth()), int(GetWindowHeight())};
  ForEachChild(&spider, false);
  SetWindowSize(unsigned(std::max(spider.mRight, 0)), unsigned(std::max(spider.mBottom, 0)));
}

void TWindow::SizeAndPositionFromStyle(TWindowStyle& style)
{
  // Script values far outside every placement range would overflow the arithmetic below.
  auto clamp = [](int v) { return std::min(std::max(v, -kPlacementLimit), kPlacementLimit); };
  int x = clamp(style.GetInt("x", 0));
  int y = clamp(style.GetInt("y", 0));
  int w = clamp(style.GetInt("w", int(GetWindowWidth())));
  int h = clamp(style.GetInt("h", int(GetWindowHeight())));
  // Large or negative codes need the parent's size, and such a position also needs the window's
  // own. While a needed size is 0 nothing is placed, and PostChildrenInit tries again.
  if (mParent)
  {
    if ((w < 0 || w > 80000 || x < 0 || x > 40000) && mParent->GetWindowWidth() == 0) return;
    if ((h < 0 || h > 80000 || y < 0 || y > 40000) && mParent->GetWindowHeight() == 0) return;
  }
  if ((x < 0 || x > 40000) && w == 0) return;
  if ((y < 0 || y > 40000) && h == 0) return;

  int align = style.GetInt("align", -1);
  bool alignGiven = align != -1;
  int bits = alignGiven ? align : 0;
  FixSize(&x, &w, &TWindow::GetWindowWidth, (bits & 1) != 0, (bits & 2) != 0, alignGiven);
  FixSize(&y, &h, &TWindow::GetWindowHeight, (bits & 4) != 0, (bits & 8) != 0, alignGiven);

  // Zero counts as not yet placed. A nonzero edge or size already in mRect wins over the style, so
  // a repeated call leaves it alone.
  if (mRect.left != 0) x = mRect.left;
  if (mRect.top != 0) y = mRect.top;
  SetWindowPos(x, y);
  if (GetWindowWidth() != 0) w = int(GetWindowWidth());
  if (GetWindowHeight() != 0) h = int(GetWindowHeight());
  SetWindowSize(unsigned(w), unsigned(h));
}

// Works on one axis. Positions up to 40000 are plain, those around 80000 count from the parent's
// centre, and from 106667 on they count from its far edge at 160000. Sizes up to 80000 are plain;
// larger ones are measured against the parent, and negative ones grow backwards from the position.
// Without a parent only the centred or far-edge shift is applied.
void TWindow::FixSize(int* pos, int* size, TDimension dimension, bool centred, bool farEdge,
                      bool alignGiven)
{
  int p = *pos;
  int s = *size;
  auto done = [&]() {
    *pos = p;
    *size = s;
  };

  // Alignment changes which point of the window the position names: at 400 with size 200, centred
  // gives 300 and far edge gives 200.
  if (p < 40000 || p > 106666)
  {
    if (centred)
    {
      if (s == 0) return done();
      p -= Half(s);
    }
    else if (farEdge)
    {
      if (s == 0) return done();
      p -= s;
    }
  }
  if (!mParent) return done();
  int W = int((mParent->*dimension)());

  // An absolute, centre-relative or far-edge-relative position for an absolute size.
  auto resolve = [&](int size) {
    // For a parent of 800 and a size of 200, 80010 gives 10 + 400 - 100 = 310, 159950 gives 750,
    // and -50 gives 750 as well unless an align value was given.
    if (p >= 106667)
      p = W + p - 160000;
    else if (p > 40000)
      p = p - 80000 + Half(W) - Half(size);
    else if (p < 0 && !alignGiven)
      p = W + p;
  };
  // A centre-relative position with a parent-relative size.
  auto centreRelative = [&](int margin) {
    // Takes the largest span centred on the shifted point: with W 800, margin 0 and p 80050, d is
    // 50, s is 700 and p is 100, so the centre is 450. With p 79950 the span starts at 0 and its
    // centre is 350.
    int d = p - 80000;
    if (d >= 0)
    {
      s = W + margin - 2 * d;
      p = 2 * d;
    }
    else
    {
      s = W + margin + 2 * d;
      p = 0;
    }
  };

  if (s >= 0 && s <= 80000)
  {
    resolve(s);
  }
  else if (s > 80000)
  {
    int margin = s - 160000;
    if (p <= 40000)
    {
      resolve(s);
      // The size code names the far edge: with W 800, p 10 and s 159980 the margin is -20 and s
      // becomes 770, ending 20 short of the parent's edge.
      s = W + margin - p;
    }
    else if (p <= 106666)
    {
      centreRelative(margin);
    }
    else
    {
      int d = W + p - 160000;
      p = 2 * d;
      s = W + margin - 2 * d;
    }
  }
  else
  {
    s = -s;
    if (s <= 80000)
    {
      resolve(s);
      // At p 300 a size of -100 covers 200 to 300.
      p -= s;
    }
    else if (p > 40000 && p <= 106666)
    {
      centreRelative(s - 160000);
    }
    else if (p <= 40000)
    {
      s = p;
      p = 160000 - p;
    }
  }
  done();
}

TWindow* TWindow::NextChildWindowFromPoint(const TPoint& p, TChildList::iterator from)
{
  for (TChildList::iterator it = from; it != mChildren.end(); ++it)
  {
    TWindow* child = *it;
    if (HitEnabled(child) && Contains(child->mRect, p)) return child;
  }
  // The window itself stands for no hit, so callers compare with this rather than with null.
  return this;
}

TWindow* TWindow::ChildWindowFromPoint(const TPoint& p, int depth)
{
  if (depth == 0) return nullptr;
  TWindow* child = NextChildWindowFromPoint(p, mChildren.begin());
  if (child == this) return this;
  TPoint inner = {p.x - child->mRect.left, p.y - child->mRect.top};
  return child->ChildWindowFromPoint(inner, depth - 1);
}

bool TWindow::HandleEvent(const TEvent* event, bool focusDone)
{
  TPoint point = {event->x, event->y};
  bool handled = false;
  switch (event->type)
  {
  case TEvent::kEvMouseDown:
    handled = OnMouseDown(point);
    break;
  case TEvent::kEvMouseButton:
    handled = OnExtendedMouseEvent(point, TPlatform::ExtendedMouseEvents(event->param));
    break;
  case TEvent::kEvMouseUp:
    handled = OnMouseUp(point);
    break;
  case TEvent::kEvMouseMove:
    handled = OnMouseMove(point);
    break;
  case TEvent::kEvKeyDown:
    handled = OnKeyDown(char(event->param), event->modifiers);
    break;
  case TEvent::kEvKeyUp:
    handled = OnKeyUp(char(event->param));
    break;
  case TEvent::kEvChar:
    handled = OnChar(char(event->param));
    break;
  case TEvent::kEvUnicodeChar:
  {
    str text = str::from_utf32(unsigned(event->param));
    handled = OnUTF8Char(text);
    if (!handled && text.length() == 1) handled = OnChar(char(event->param));
    break;
  }
  default:
    break;
  }

  // Focus moves even when the click was handled. The nearest kFocusOnClick window from here up
  // takes it, and focusDone travels with the event so that windows reached later do not take it
  // again.
  if (event->type == TEvent::kEvMouseDown && !focusDone)
  {
    for (TWindow* w = this; w; w = w->mParent)
    {
      if (!(w->mFlags & kFocusOnClick)) continue;
      if (TWindowManager* wm = TWindowManager::GetInstance())
      {
        TWindow* previous = wm->GetFocusWindow();
        wm->SetFocusWindow(w);
        w->OnSetFocus(previous);
      }
      focusDone = true;
      break;
    }
  }
  if (handled) return true;

  // An event goes no further than the modal layer. There an unhandled key press or mouse release
  // can become a message: key A posts "raw:A".
  if (mFlags & kModal)
  {
    if (TPlatform::GetConfig(TPlatform::kOverlayWindowMouseEvents, str()).to_int() == 0)
    {
      str name;
      if (event->type == TEvent::kEvMouseUp)
        name = "mouse:up";
      else if (event->type == TEvent::kEvKeyDown)
        name = str("raw:") + char(event->param);
      TWindowManager* wm = TWindowManager::GetInstance();
      if (name.length() > 0 && wm) wm->PostWindowMessage(new TMessage(TMessage::kPressAnyKey, name));
    }
    return false;
  }

  TEvent copy = *event;
  bool mouse = IsMouseEvent(event->type);
  if (mouse)
  {
    copy.x += mRect.left;
    copy.y += mRect.top;
  }
  if (!mParent) return false;
  TChildList& siblings = mParent->mChildren;
  // Siblings later in the list lie behind this one, so the event falls through to what lies
  // beneath before it climbs to the parent.
  TChildList::iterator after = std::find(siblings.begin(), siblings.end(), this);
  if (after != siblings.end()) ++after;
  TPoint inParent = {copy.x, copy.y};
  TWindow* below = mParent->NextChildWindowFromPoint(inParent, after);
  if (below == mParent) return mParent->HandleEvent(&copy, focusDone);

  TPoint inBelow = {inParent.x - below->mRect.left, inParent.y - below->mRect.top};
  TWindow* target = below->ChildWindowFromPoint(inBelow, -1);
  if (!target) target = below;
  if (mouse)
  {
    TRect parentRect;
    mParent->GetWindowRect(&parentRect);
    // The target may sit several levels inside below, so the point goes by way of screen
    // coordinates.
    TPoint p = {inParent.x + parentRect.left, inParent.y + parentRect.top};
    target->ScreenToClient(&p);
    copy.x = p.x;
    copy.y = p.y;
  }
  return target->HandleEvent(&copy, focusDone);
}

bool TWindow::DoDraw(EDrawMode mode)
{
  if (!(mFlags & kEnabled)) return false;
  TRenderer* renderer = TRenderer::GetInstance();
  TRect screenRect;
  GetWindowRect(&screenRect);
  TURect current = renderer->GetClippingRectangle();
  TRect clip = {ToInt(current.left), ToInt(current.top), ToInt(current.right), ToInt(current.bottom)};
  clip.Intersect(clip, screenRect);
  // Fully clipped still counts as drawn; false is kept for a disabled window. Leaving before the
  // pushes keeps them paired with the pops.
  if (clip.left >= clip.right || clip.top >= clip.bottom) return true;

  bool viewport = screenRect.right != 0;
  if (viewport) renderer->PushViewport(screenRect);
  renderer->PushClippingRectangle(
    TURect(ToUnsigned(clip.left), ToUnsigned(clip.top), ToUnsigned(clip.right), ToUnsigned(clip.bottom)));
  Draw();
  for (TChildList::reverse_iterator it = mChildren.rbegin(); it != mChildren.rend(); ++it)
  {
    if (!((*it)->mFlags & kModal)) (*it)->DoDraw(mode);
  }
  PostDraw();
  if (viewport) renderer->PopViewport();
  renderer->PopClippingRectangle();
  return true;
}

// Takes over m: it is deleted when handled or when the chain ends without a modal layer, and is
// otherwise handed to the manager. The caller must not use it after the call.
void TWindow::SendWindowMessage(TMessage* m)
{
  if (!m) return;
  for (TWindow* w = this; w; w = w->mParent)
  {
    if (w->OnMessage(m))
    {
      delete m;
      return;
    }
    if (!(w->mFlags & kModal)) continue;
    TModalWindow* modal = w->GetCast<TModalWindow>();
    TWindow* focus = modal ? modal->GetDefaultFocus() : nullptr;
    // A message the modal window itself declined gets one more try at its default focus, a wrapped
    // script message being unwrapped first.
    if (focus)
    {
      TMessage* own = m;
      if (m->IsKindOf(TLuaMessageWrapper::ClassId()))
        own = static_cast<TLuaMessageWrapper*>(m)->GetScriptMessage();
      if (own && focus->OnMessage(own))
      {
        delete m;
        return;
      }
    }
    if (TWindowManager* wm = TWindowManager::GetInstance())
      wm->OnScriptMessage(m, nullptr);
    else
      delete m;
    return;
  }
  delete m;
}

TWindowAnim* TWindow::GetWindowAnim()
{
  if (mAnimation) return mAnimation;
  TModalWindow* modal = GetCast<TModalWindow>();
  if (!modal) modal = FindParentModal();
  // Only windows inside a modal animate.
  if (!modal) return nullptr;
  // The task is made on first use and adopted by the modal layer; mAnimation just refers to it,
  // and StopWindowAnimation detaches it without deleting it.
  mAnimation = new TWindowAnim(this);
  modal->AdoptTask(mAnimation);
  mAnimation->SetClock(modal->GetClock());
  return mAnimation;
}

void TWindow::StartWindowAnimation(int ms, bool repeat, bool fromNow, bool catchUp)
{
  if (TWindowAnim* anim = GetWindowAnim()) anim->SetDelay(unsigned(ms), repeat, fromNow, catchUp);
}

void TWindow::StopWindowAnimation()
{
  if (!mAnimation) return;
  mAnimation->ClearWindow();
  mAnimation = nullptr;
}

void TWindow::ForgetWindowAnim(TWindowAnim* anim)
{
  // The comparison keeps the end of an old task from wiping out a newer animation.
  if (mAnimation == anim) mAnimation = nullptr;
}

TWindowAnim::~TWindowAnim()
{
  if (mWindow) mWindow->ForgetWindowAnim(this);
}

bool TWindowAnim::Animate()
{
  // The window has been detached, so there is nothing left to tick.
  if (!mWindow) return false;
  return mWindow->OnTaskAnimate();
}
