// Script globals bound to a window's members: a window swapped for another of its kind goes
// after the new one bound the same names, and must leave the new one's globals working.
#include "foundation/scriptbinder.h"

#include <string>

#include <gtest/gtest.h>

#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "lua.h"
#include "../../core/windowfixture.h"

namespace {

// A window of one kind whose buttons call Tap and TapCount.
class TTapWindow : public TWindow
{
public:
  TTapWindow() : mBinder(this)
  {
    mBinder("Tap", &TTapWindow::Tap)("TapCount", &TTapWindow::TapCount);
  }
  ~TTapWindow() override { mBinder.UnbindAll(); }

  void Tap() { ++mTaps; }
  int TapCount() { return mTaps; }

  int mTaps = 0;

private:
  TScriptBinder<TTapWindow> mBinder;
};

class TScriptBinderTest : public testing::Test
{
protected:
  lua_State* L() { return mRun.wm->GetScript()->GetState(); }

  // Runs a text in the window script; its log comes back.
  std::string Lua(const std::string& text)
  {
    testing::internal::CaptureStderr();
    mRun.wm->GetScript()->DoLuaString(text.c_str(), -1, 0);
    return testing::internal::GetCapturedStderr();
  }
  std::string Global(const char* name)
  {
    lua_pushstring(L(), name);
    lua_gettable(L(), LUA_GLOBALSINDEX);
    std::string result = lua_isstring(L(), -1) ? lua_tostring(L(), -1) : lua_typename(L(), lua_type(L(), -1));
    lua_pop(L(), 1);
    return result;
  }
  int FunctionsInRegistry()
  {
    int n = 0;
    lua_pushnil(L());
    while (lua_next(L(), LUA_REGISTRYINDEX))
    {
      n += lua_type(L(), -1) == LUA_TFUNCTION;
      lua_pop(L(), 1);
    }
    return n;
  }
  // Deletes w as closing a window does: scheduled, then cleared at the next event.
  void Destroy(TWindow* w)
  {
    mRun.wm->SafeDestroyWindow(w);
    mRun.wm->ClearDestroyedWindows();
  }

  TWindowRun mRun;
};

}  // namespace

TEST_F(TScriptBinderTest, AWindowSwappedForAnotherOfItsKindLeavesTheNewOnesGlobalsWorking)
{
  TTapWindow* first = new TTapWindow;
  Lua("kept = Tap");
  TTapWindow* second = new TTapWindow;
  Destroy(first);

  EXPECT_EQ(Global("Tap"), "function");
  EXPECT_EQ(Global("TapCount"), "function");
  EXPECT_EQ(Lua("Tap(); Tap(); taps = TapCount()"), "");
  EXPECT_EQ(second->mTaps, 2);
  EXPECT_EQ(Global("taps"), "2");

  // The old window's function fails as a script error and reaches neither window.
  Lua("ok, err = pcall(kept); ok = tostring(ok)");
  EXPECT_EQ(Global("ok"), "false");
  EXPECT_NE(Global("err").find("deleted object"), std::string::npos) << Global("err");
  EXPECT_EQ(second->mTaps, 2);

  Destroy(second);
  EXPECT_EQ(Global("Tap"), "nil");
  EXPECT_EQ(Global("TapCount"), "nil");
  EXPECT_NE(Lua("Tap()"), "");
}

TEST_F(TScriptBinderTest, AGlobalTheScriptSetOverOursStaysAndNoReferenceOutlivesTheWindow)
{
  int before = FunctionsInRegistry();
  TTapWindow* window = new TTapWindow;
  EXPECT_EQ(FunctionsInRegistry(), before + 2);
  Lua("TapCount = function() return 7 end");
  Destroy(window);

  EXPECT_EQ(Global("Tap"), "nil");
  Lua("seven = TapCount()");
  EXPECT_EQ(Global("seven"), "7");
  EXPECT_EQ(FunctionsInRegistry(), before);

  // Many swaps leave nothing behind either.
  TTapWindow* current = new TTapWindow;
  for (int i = 0; i < 20; ++i)
  {
    TTapWindow* next = new TTapWindow;
    Destroy(current);
    current = next;
  }
  EXPECT_EQ(FunctionsInRegistry(), before + 2);
  Destroy(current);
  EXPECT_EQ(FunctionsInRegistry(), before);
}

TEST_F(TScriptBinderTest, AnOwnerThatNeverUnbindsLeavesItsGlobalsDeadButNoReference)
{
  struct TPlain
  {
    TPlain() : mBinder(this) { mBinder("Plain", &TPlain::Get); }
    ~TPlain() { LPCD::InvalidateBindings(this); }
    int Get() { return 1; }
    TScriptBinder<TPlain> mBinder;
  };
  int before = FunctionsInRegistry();
  {
    TPlain plain;
    Lua("one = Plain()");
    EXPECT_EQ(Global("one"), "1");
  }
  EXPECT_EQ(Global("Plain"), "function");
  EXPECT_NE(Lua("Plain()"), "");
  EXPECT_EQ(FunctionsInRegistry(), before);
}
