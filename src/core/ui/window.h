#ifndef QUILLON_CORE_WINDOW_H
#define QUILLON_CORE_WINDOW_H

#include <list>

#include "core/base/animtask.h"
#include "core/asset/asset.h"
#include "core/app/platform.h"
#include "core/base/rect.h"
#include "core/base/str.h"

class TMessage;
class TModalWindow;
class TWindow;
class TWindowAnim;
class TWindowSpider;
class TWindowStyle;
struct TEvent;

// The factory of plain windows; its address is TWindow::ClassId().
TWindow* TWindowDynamicCreate();

// The root of every window, widget and game panel. A window owns its children; the front
// of the child list is the topmost child (hit first, drawn last).
class TWindow
{
public:
  enum EFlags
  {
    kModal = 0x1,         // a layer of the modal stack
    kFocusOnClick = 0x2,  // a click inside makes it the focus window
    kBeginGroup = 0x8,    // start of a radio group
    kEnabled = 0x100,     // enabled and visible
    kOpaque = 0x800,      // full size hides the layers beneath its modal
  };

  enum EDrawMode
  {
    kDrawNormal = 0,
  };

  // Placement anchors of window descriptions.
  static const int kCenter = 80000;
  static const int kMax = 160000;

  typedef std::list<TWindow*> TChildList;
  typedef unsigned (TWindow::*TDimension)() const;

  TWindow();

  virtual const char* GetTypeName() const { return "TWindow"; }
  virtual bool IsKindOf(TClassId classId) const { return classId == ClassId(); }
  virtual ~TWindow();
  // Called after adoption; false undoes it.
  virtual bool OnNewParent() { return true; }
  virtual void Init(TWindowStyle& style);
  virtual void PostChildrenInit(TWindowStyle& style);
  virtual void Draw() {}
  virtual void PostDraw() {}
  virtual bool AdoptChild(TWindow* child, bool notify);
  virtual void OrphanChild(TWindow* child);
  virtual void OnParentModalPopped() {}
  virtual void SetScroll(float, float) {}
  virtual bool OnMessage(TMessage*) { return false; }
  // False ends the window's animation task.
  virtual bool OnTaskAnimate() { return false; }
  virtual bool OnMouseDown(const TPoint&) { return false; }
  virtual bool OnExtendedMouseEvent(const TPoint&, TPlatform::ExtendedMouseEvents) { return false; }
  virtual bool OnMouseUp(const TPoint&) { return false; }
  virtual bool OnMouseMove(const TPoint&) { return false; }
  virtual bool OnMouseLeave() { return false; }
  virtual bool CanAcceptFocus() { return false; }
  virtual bool OnChar(char) { return false; }
  virtual bool OnUTF8Char(str) { return false; }
  virtual bool OnKeyDown(char, unsigned) { return false; }
  virtual bool OnKeyUp(char) { return false; }
  virtual bool OnMouseHover(const TPoint&) { return false; }
  virtual void OnSetFocus(TWindow*) {}
  virtual void OnKillFocus(TWindow*) {}
  virtual bool Init() { return false; }

  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TWindowDynamicCreate); }
  // Calls the factory that the class id names (ids of classes with a factory only).
  static TWindow* CreateFromId(TClassId classId);

  // The window as a T when it is one, else null.
  template <class T>
  T* GetCast()
  {
    return IsKindOf(T::ClassId()) ? static_cast<T*>(this) : nullptr;
  }

  // Identity and state.
  TWindow* GetParent() const { return mParent; }
  const TChildList& GetChildren() const { return mChildren; }
  const str& GetName() const { return mName; }
  void SetName(str name) { mName = name; }
  unsigned GetFlags() const { return mFlags; }
  // Sets bits 8-15; bits 0-7 stay.
  void SetFlags(unsigned flags);
  int GetId() const { return mId; }
  // The id as "%8x": the name of a window in messages and PopModal.
  str GetIdText() const;
  const TRect& GetRect() const { return mRect; }

  // Tree.
  void DestroyAllChildren();
  TWindow* GetChildWindow(str name, int depth);
  // The first modal layer above the window when it is a TModalWindow.
  TModalWindow* FindParentModal() const;
  // Stops at the first false; the forward walk takes the next child before each call.
  void ForEachChild(TWindowSpider* spider, bool backwards);
  bool IsEnabled() const;

  // Geometry.
  unsigned GetWindowWidth() const { return unsigned(mRect.right - mRect.left); }
  unsigned GetWindowHeight() const { return unsigned(mRect.bottom - mRect.top); }
  void GetClientRect(TRect* rect) const;
  void GetWindowRect(TRect* rect) const;
  void ClientToParent(TPoint* p) const;
  void ScreenToClient(TPoint* p) const;
  void SetWindowPos(int x, int y);
  void SetWindowSize(unsigned w, unsigned h);
  void FitToChildren();
  void SizeAndPositionFromStyle(TWindowStyle& style);
  // Resolves one axis of a placement against the parent's dimension.
  void FixSize(int* pos, int* size, TDimension dimension, bool centred, bool farEdge,
               bool alignGiven);

  // Hit testing.
  TWindow* NextChildWindowFromPoint(const TPoint& p, TChildList::iterator from);
  TWindow* ChildWindowFromPoint(const TPoint& p, int depth);

  // Events, drawing, messages.
  bool HandleEvent(const TEvent* event, bool focusDone);
  bool DoDraw(EDrawMode mode);
  // Offers m to the window and its ancestors; m is consumed in every case.
  void SendWindowMessage(TMessage* m);

  // Animation: the task lives on the task list and clock of the window's modal.
  TWindowAnim* GetWindowAnim();
  void StartWindowAnimation(int ms, bool repeat = true, bool fromNow = false, bool catchUp = false);
  void StopWindowAnimation();
  // Called by the task when it goes.
  void ForgetWindowAnim(TWindowAnim* anim);

protected:
  // Updates the membership of the window in its modal's opaque-child set.
  void UpdateOpacity(bool againstScreen);

  TWindow* mParent;
  TChildList mChildren;
  TRect mRect;
  str mName;
  unsigned mFlags;
  int mId;
  TWindowAnim* mAnimation;

private:
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  static int mNextId;
};

// A window's animation task: calls the window's OnTaskAnimate.
class TWindowAnim : public TAnimTask
{
public:
  explicit TWindowAnim(TWindow* window) : mWindow(window) {}
  ~TWindowAnim() override;

  bool Animate() override;
  // The task ends at its next step.
  void ClearWindow() { mWindow = nullptr; }

private:
  TWindow* mWindow;
};

#endif
