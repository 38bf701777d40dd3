// The window tree: identity, placement from descriptions, flags, walks, hit tests,
// bubbling of declined input.
#include "core/ui/window.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/lua/luatable.h"
#include "core/ui/modalwindow.h"
#include "core/lua/script.h"
#include "core/ui/windowspider.h"
#include "core/ui/windowstyle.h"
#include "lua.h"
#include "../windowfixture.h"

namespace {

// Makes a TLuaTable of a table expression.
TLuaTable* Table(TScript& host, const std::string& expression)
{
  // Each call overwrites the one Lua global _t, then pushes its value on the stack for TLuaTable
  // to pick up. The caller deletes the returned object.
  host.DoLuaString(("_t = " + expression).c_str());
  lua_State* L = host.GetState();
  lua_getglobal(L, "_t");
  return new TLuaTable(L);
}

// Returning false from Process ends the walk. The name is stored before the comparison, so the
// window that stops the walk is still recorded, as the last one.
class TRecorder : public TWindowSpider
{
public:
  explicit TRecorder(const char* stopAt = "") : mStopAt(stopAt) {}
  bool Process(TWindow* w) override
  {
    mSeen.push_back(w->GetName().c_str());
    // mStopAt is a std::string, so this compares characters and not pointers.
    return mStopAt != w->GetName().c_str();
  }
  std::string mStopAt;
  std::vector<std::string> mSeen;
};

// Takes each visited window out of its parent in the middle of the walk. An orphaned window has no
// parent to delete it, so mRemoved keeps the pointers for the test to do so.
class TSelfRemover : public TWindowSpider
{
public:
  bool Process(TWindow* w) override
  {
    w->GetParent()->OrphanChild(w);
    mRemoved.push_back(w);
    return true;
  }
  std::vector<TWindow*> mRemoved;
};

// Vetoes its new parent, which makes AdoptChild fail.
class TRefusing : public TWindow
{
public:
  bool OnNewParent() override { return false; }
};

}  // namespace

TEST(TWindow, IdentityAndIdText)
{
  TWindow a, b;
  // Ids go up by one per constructed window, so this relies on a and b being constructed back to
  // back, in that order.
  EXPECT_EQ(b.GetId(), a.GetId() + 1);
  // %8x pads with spaces on the left: an id of 0x1f gives six spaces and then 1f, eight characters
  // in all.
  EXPECT_EQ(a.GetIdText(), str::getFormatted("%8x", unsigned(a.GetId())));
  EXPECT_EQ(a.GetIdText().length(), 8u);
  EXPECT_EQ(a.GetFlags(), unsigned(TWindow::kEnabled));
  EXPECT_STREQ(a.GetTypeName(), "TWindow");
  EXPECT_TRUE(a.IsKindOf(TWindow::ClassId()));
  EXPECT_FALSE(a.IsKindOf(TModalWindow::ClassId()));
  // A cast to a class the object does not belong to yields null, while a cast to a base class
  // gives the same object.
  EXPECT_EQ(a.GetCast<TModalWindow>(), nullptr);
  TModalWindow m;
  EXPECT_EQ(m.GetCast<TWindow>(), &m);
  EXPECT_NE(TWindow::ClassId(), TModalWindow::ClassId());
  // Class ids have pointer width and name the factory.
  static_assert(sizeof(TClassId) == sizeof(void*), "pointer-wide class ids");
  // The factory returns a new window that the caller must delete; the id 0 gives null.
  TWindow* made = TWindow::CreateFromId(TWindow::ClassId());
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->GetTypeName(), "TWindow");
  delete made;
  EXPECT_EQ(TWindow::CreateFromId(0), nullptr);
}

// The expected numbers follow from the 800 by 600 parent. An x of 80000 means its middle and
// 160000 its far edge, and an added offset shifts from there: 160000 - 10 with align = 2 gives 800
// - 10 - 100 = 690. Without an align, a negative x counts back from the far edge, 800 - 20 = 780;
// with align = 0 it is used as it stands. Fractions are cut towards zero, so y = -7.9 gives 600 -
// 7.
TEST(TWindow, PlacementValues)
{
  TScript host;
  // A width of 160000 fills the room the position leaves. From x = 20, a width of 160000 - 40
  // gives 800 - 40 - 20 = 740. Centred on 420, the nearer edge is 380 away, so the width is 2 *
  // 380 = 760 and the left edge 420 - 380 = 40. A negative width runs back from x: x = 500 with w
  // = -100 covers 400 to 500.
  struct Case
  {
    const char* style;
    int left, top, width, height;
  } cases[] = {
    {"{x = 80000, w = 100, h = 10}", 350, 0, 100, 10},
    {"{x = 160000 - 10, w = 100, h = 10, align = 2}", 690, 0, 100, 10},
    {"{x = -20, w = 100, h = 10}", 780, 0, 100, 10},
    {"{x = -20, w = 100, h = 10, align = 0}", -20, 0, 100, 10},
    {"{x = 20, w = 160000 - 40, h = 10}", 20, 0, 740, 10},
    {"{x = 80000 + 20, w = 160000, h = 10}", 40, 0, 760, 10},
    {"{x = 80000 - 20, w = 160000, h = 10}", 0, 0, 760, 10},
    {"{x = 100, y = 80000, w = 50, h = 100, align = 4}", 100, 250, 50, 100},
    {"{x = 400, y = 300, w = 100, h = 50, align = 1 + 4}", 350, 275, 100, 50},
    {"{x = 700, y = 600, w = 100, h = 50, align = 2 + 8}", 600, 550, 100, 50},
    {"{x = 160000, y = 160000, w = 100, h = 50}", 800, 600, 100, 50},
    {"{x = 10, y = 10, w = -100, h = 50}", 10 - 100 + 800 - 800, 10, 100, 50},
    {"{x = 500, w = -100, h = 5}", 400, 0, 100, 5},
    {"{x = 7.9, y = -7.9, w = 20.5, h = 30.9}", 7, 600 - 7, 20, 30},
  };
  for (const Case& c : cases)
  {
    TWindow parent;
    parent.SetWindowSize(800, 600);
    TWindow* child = new TWindow;
    // The child needs its parent before the style is applied, because relative and negative values
    // are worked out from the parent's size.
    parent.AdoptChild(child, false);
    TLuaTable* table = Table(host, c.style);
    TWindowStyle style(table);
    child->SizeAndPositionFromStyle(style);
    delete table;
    SCOPED_TRACE(c.style);
    EXPECT_EQ(child->GetRect().left, c.left);
    EXPECT_EQ(child->GetRect().top, c.top);
    EXPECT_EQ(int(child->GetWindowWidth()), c.width);
    EXPECT_EQ(int(child->GetWindowHeight()), c.height);
  }
}

// The inputs lie at or beyond the limits of int: 1e12 does not fit at all, and adding a parent's
// 800 to 2147483647 would overflow. The bound of 1000000000 leaves room for later sums, since two
// such values still add up to less than 2147483647.
TEST(TWindow, PlacementValuesFarOutOfRangeStayInRange)
{
  TScript host;
  const char* styles[] = {
    "{x = 2147483647, y = -2147483648, w = 1e12, h = -1e12}",
    "{x = 80000, y = 1e12, w = 2147483647, h = 10, align = 15}",
    "{x = -1e12, y = 160000, w = -2147483648, h = 2147483647, align = 3}",
  };
  for (const char* text : styles)
  {
    TWindow parent;
    parent.SetWindowSize(800, 600);
    TWindow* child = new TWindow;
    parent.AdoptChild(child, false);
    TLuaTable* table = Table(host, text);
    TWindowStyle style(table);
    child->SizeAndPositionFromStyle(style);
    delete table;
    EXPECT_LE(std::abs(child->GetRect().left), 1000000000) << text;
    EXPECT_LE(std::abs(child->GetRect().top), 1000000000) << text;
  }
}

TEST(TWindow, StyleAppliedAgainKeepsWhatIsSet)
{
  TScript host;
  TWindow parent;
  parent.SetWindowSize(800, 600);
  TWindow* child = new TWindow;
  parent.AdoptChild(child, false);
  TLuaTable* first = Table(host, "{x = 30, y = 40, w = 100, h = 50, name = 'box'}");
  TWindowStyle style(first);
  // Init applies the name as well as the placement. The second style differs in all four numbers,
  // so a value it replaced would show below.
  child->Init(style);
  EXPECT_EQ(child->GetName(), "box");
  TLuaTable* second = Table(host, "{x = 300, y = 400, w = 10, h = 5}");
  TWindowStyle other(second);
  child->SizeAndPositionFromStyle(other);
  EXPECT_EQ(child->GetRect().left, 30);
  EXPECT_EQ(child->GetRect().top, 40);
  EXPECT_EQ(child->GetWindowWidth(), 100u);
  EXPECT_EQ(child->GetWindowHeight(), 50u);
  delete first;
  delete second;

  // A centred or far-edge alignment with a size of 0 leaves the position alone.
  TWindow* zero = new TWindow;
  parent.AdoptChild(zero, false);
  TLuaTable* t = Table(host, "{x = 30, y = 40, w = 0, h = 0, align = 1 + 8}");
  TWindowStyle zs(t);
  zero->SizeAndPositionFromStyle(zs);
  EXPECT_EQ(zero->GetRect().left, 30);
  EXPECT_EQ(zero->GetRect().top, 40);
  delete t;

  // Parent-relative values against a parent of no width change nothing.
  TWindow empty;
  TWindow* inside = new TWindow;
  empty.AdoptChild(inside, false);
  TLuaTable* rel = Table(host, "{x = 80000, w = 100, h = 10}");
  TWindowStyle rs(rel);
  inside->SizeAndPositionFromStyle(rs);
  // The plain w = 100 is dropped along with the relative x: the placement is given up as a whole.
  EXPECT_EQ(inside->GetWindowWidth(), 0u);
  delete rel;
}

TEST(TWindow, FlagsAndEnabledState)
{
  TModalWindow modal;
  TWindow* outer = new TWindow;
  TWindow* inner = new TWindow;
  modal.AdoptChild(outer, false);
  outer->AdoptChild(inner, false);
  EXPECT_TRUE(inner->IsEnabled());
  // Bits 0-7 belong to the class; SetFlags changes only bits 8-15.
  inner->SetFlags(0x1 | 0x8 | 0x10000);
  // None of the three bits lies in 8-15, so none is taken over, while kEnabled does lie there and
  // is cleared.
  EXPECT_EQ(inner->GetFlags(), 0u);
  EXPECT_FALSE(inner->IsEnabled());
  inner->SetFlags(TWindow::kEnabled);
  outer->SetFlags(0);
  // Here inner has its own kEnabled back; one ancestor without the flag is enough to disable it.
  EXPECT_FALSE(inner->IsEnabled());
  outer->SetFlags(TWindow::kEnabled);
  modal.SetFlags(0);
  EXPECT_FALSE(inner->IsEnabled());
  // The modal's class bits survive SetFlags(0), as they lie below bit 8.
  EXPECT_EQ(modal.GetFlags() & 0xFF, unsigned(TWindow::kModal | TWindow::kFocusOnClick));
  modal.SetFlags(TWindow::kEnabled);
  EXPECT_TRUE(inner->IsEnabled());

  // Outside every modal a window counts as disabled.
  TWindow loose;
  EXPECT_FALSE(loose.IsEnabled());
}

TEST(TWindow, TreeWalks)
{
  TWindow root;
  root.SetName("root");
  const char* names[] = {"a", "b", "c", "d"};
  for (const char* n : names)
  {
    TWindow* w = new TWindow;
    w->SetName(n);
    root.AdoptChild(w, false);  // each new child becomes the front
  }
  TRecorder forward;
  root.ForEachChild(&forward, false);
  EXPECT_EQ(forward.mSeen, (std::vector<std::string>{"d", "c", "b", "a"}));
  TRecorder backward;
  root.ForEachChild(&backward, true);
  EXPECT_EQ(backward.mSeen, (std::vector<std::string>{"a", "b", "c", "d"}));
  TRecorder stop("c");
  root.ForEachChild(&stop, false);
  EXPECT_EQ(stop.mSeen, (std::vector<std::string>{"d", "c"}));
  TRecorder stopBack("b");
  root.ForEachChild(&stopBack, true);
  EXPECT_EQ(stopBack.mSeen, (std::vector<std::string>{"a", "b"}));

  // Names: the window itself first, then depth-first front to back.
  TWindow* deep = new TWindow;
  deep->SetName("a");
  root.GetChildWindow("b", 0);
  // d was adopted last and is the front child, so a search without a depth limit enters it before
  // it reaches root's own child named a.
  root.GetChildWindow("d", 1)->AdoptChild(deep, false);
  EXPECT_EQ(root.GetChildWindow("a", -1), deep);
  // Depth 1 stops at the direct children, so the a inside d is out of reach and root's own a is
  // found. Depth 0 looks at the window itself and -1 has no limit.
  EXPECT_EQ(root.GetChildWindow("a", 1)->GetParent(), &root);
  EXPECT_EQ(root.GetChildWindow("root", 0), &root);
  EXPECT_EQ(root.GetChildWindow("b", 0), nullptr);
  EXPECT_EQ(root.GetChildWindow("nothing", -1), nullptr);

  // A front-to-back walk survives children removing themselves.
  TSelfRemover remover;
  root.ForEachChild(&remover, false);
  // Four and not five: the walk visits direct children only, so the window inside d leaves the
  // tree together with d.
  EXPECT_EQ(remover.mRemoved.size(), 4u);
  EXPECT_TRUE(root.GetChildren().empty());
  for (TWindow* w : remover.mRemoved)
  {
    EXPECT_EQ(w->GetParent(), nullptr);
    delete w;
  }
}

TEST(TWindow, AdoptionAndFitting)
{
  TWindow parent;
  TRefusing* refusing = new TRefusing;
  // After a refused adoption the window has no parent, so it is still the caller's to delete.
  EXPECT_FALSE(parent.AdoptChild(refusing, true));
  EXPECT_EQ(refusing->GetParent(), nullptr);
  EXPECT_TRUE(parent.GetChildren().empty());
  delete refusing;

  parent.SetWindowSize(200, 100);
  TWindow* a = new TWindow;
  a->SetWindowPos(0, 0);
  a->SetWindowSize(150, 20);
  TWindow* b = new TWindow;
  b->SetWindowPos(10, 250);
  b->SetWindowSize(5, 50);
  parent.AdoptChild(a, true);
  parent.AdoptChild(b, true);
  EXPECT_EQ(parent.GetChildren().front(), b);
  // The children reach 150 to the right and 250 + 50 = 300 down. The height grows to 300, but the
  // width of 200 is not shrunk to fit.
  parent.FitToChildren();
  EXPECT_EQ(parent.GetWindowWidth(), 200u);
  EXPECT_EQ(parent.GetWindowHeight(), 300u);

  TRect r;
  parent.SetWindowPos(5, 7);
  // Gives screen coordinates by adding the parent's position: 5 + 10 = 15 and 7 + 250 = 257.
  b->GetWindowRect(&r);
  EXPECT_EQ(r.left, 15);
  EXPECT_EQ(r.top, 257);
  EXPECT_EQ(r.right, 20);
  TPoint p = {20, 260};
  // Converts the point in place, here 20 - 15 = 5 and 260 - 257 = 3.
  b->ScreenToClient(&p);
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(p.y, 3);
}

TEST(TWindow, HitTesting)
{
  TModalWindow modal;
  modal.SetWindowSize(800, 600);
  TWindow* panel = new TWindow;
  panel->SetWindowPos(100, 100);
  panel->SetWindowSize(200, 200);
  TWindow* button = new TWindow;
  button->SetWindowPos(10, 10);
  button->SetWindowSize(50, 50);
  modal.AdoptChild(panel, false);
  panel->AdoptChild(button, false);

  TPoint inButton = {120, 120};
  TPoint inPanel = {250, 250};
  TPoint outside = {50, 50};
  // On the screen the panel covers 100 to 300 and the button 110 to 160, both ways.
  EXPECT_EQ(modal.ChildWindowFromPoint(inButton, -1), button);
  EXPECT_EQ(modal.ChildWindowFromPoint(inPanel, -1), panel);
  EXPECT_EQ(modal.ChildWindowFromPoint(outside, -1), &modal);
  EXPECT_EQ(modal.ChildWindowFromPoint(outside, 1), &modal);
  // Here a depth of 1 covers the modal alone. When the point lies over a child that the depth no
  // longer reaches, the result is null and not the last window passed.
  EXPECT_EQ(modal.ChildWindowFromPoint(inPanel, 1), nullptr);
  EXPECT_EQ(modal.ChildWindowFromPoint(inButton, 0), nullptr);
  // Right and bottom edges lie outside.
  TPoint edge = {300, 150};
  EXPECT_EQ(modal.ChildWindowFromPoint(edge, -1), &modal);

  // A hidden window on the way hides what lies inside it.
  panel->SetFlags(0);
  EXPECT_EQ(modal.ChildWindowFromPoint(inButton, -1), &modal);
  panel->SetFlags(TWindow::kEnabled);
  button->SetFlags(0);
  EXPECT_EQ(modal.ChildWindowFromPoint(inButton, -1), panel);
}

TEST(TWindow, DeclinedInputBubblesToTheWindowBeneathThenUp)
{
  // Declared before run so that it is destroyed after it; the probes keep a pointer to this log.
  std::vector<std::string> log;
  TWindowRun run;
  TModalWindow* modal = new TModalWindow;
  run.wm->PushModal(modal);
  TProbe* back = new TProbe(&log, "back");
  back->Place(0, 0, 400, 400);
  TProbe* front = new TProbe(&log, "front");
  front->Place(100, 100, 100, 100);
  TProbe* child = new TProbe(&log, "child");
  child->Place(10, 10, 20, 20);
  modal->AdoptChild(back, false);
  modal->AdoptChild(front, false);
  front->AdoptChild(child, false);

  run.Event(TEvent::kEvMouseMove, 115, 115);
  // Each window gets the point in its own coordinates: child starts at 110, so 115 becomes 5, and
  // front starts at 100, so it becomes 15. back is no ancestor of front but the sibling beneath
  // it, and is still asked.
  EXPECT_EQ(log, (std::vector<std::string>{"child move 5,5", "front move 15,15", "back move 115,115"}));
  log.clear();
  back->mTakeMouse = true;
  run.Event(TEvent::kEvMouseDown, 150, 150);
  // The point 150,150 misses child, which ends at 130. back takes the event, so it goes no
  // further.
  EXPECT_EQ(log, (std::vector<std::string>{"front down 50,50", "back down 150,150"}));
}

TEST(TWindow, UnicodeCharactersFallBackToCharsOnlyForSingleBytes)
{
  std::vector<std::string> log;
  TWindowRun run;
  TProbe* probe = new TProbe(&log, "p");
  run.screen->AdoptChild(probe, false);
  run.wm->SetFocusWindow(probe);
  run.Event(TEvent::kEvUnicodeChar, 0, 0, 'a');
  run.Event(TEvent::kEvUnicodeChar, 0, 0, 0xE9);
  // In UTF-8 'a' is one byte, while 0xE9 needs two, so the second event leads to no char call.
  EXPECT_EQ(log, (std::vector<std::string>{"p char:a"}));
}
