// The level window swapped for another level window in its modal, as the shop and the
// loading screen swap one in: the old window goes after the new one bound the panels'
// globals, which must keep reaching the new one.
#include <string>

#include <gtest/gtest.h>

#include "level/gvgameloop.h"
#include "level/gvpaneltutorial.h"
#include "level/gvscoresys.h"
#include "panelfixture.h"

namespace {

using paneltest::TPanelTest;

class GVGameLoopSwapTest : public TPanelTest
{
protected:
  // The level window of the game's script in a modal of its own, over story level 2.
  TGVGameLoop* Open()
  {
    leveltest::sLevelOptions options;
    options.level = 2;
    StartPanels(options);
    Windows()->AddWindowType("GVGameLoop", TGVGameLoop::ClassId());
    RegisterTutorialWindowTypes(Windows());
    testing::internal::CaptureStderr();
    TSettings::GetInstance()->CreateNewUser("Tess");
    User()->mGameMode = TUserData::kStory;
    User()->SetCurrLevelNum(2);
    mLog += testing::internal::GetCapturedStderr();
    Lua("DoModal( 'scripts/gv_game_loop.lua' )");
    mLoopModal = Windows()->GetTopModalWindow();
    return Loop();
  }
  TGVGameLoop* Loop()
  {
    TWindow* made = mLoopModal ? mLoopModal->GetChildWindow("gameloop", -1) : nullptr;
    return made ? made->GetCast<TGVGameLoop>() : nullptr;
  }
  std::string Type(const char* name)
  {
    lua_pushstring(L(), name);
    lua_gettable(L(), LUA_GLOBALSINDEX);
    std::string type = lua_typename(L(), lua_type(L(), -1));
    lua_pop(L(), 1);
    return type;
  }

  TModalWindow* mLoopModal = nullptr;
};

}  // namespace

TEST_F(GVGameLoopSwapTest, TheNewLevelWindowKeepsThePanelsGlobals)
{
  if (leveltest::ResourcesDir().empty()) GTEST_SKIP() << "No generated resources folder; build the content first";
  TGVGameLoop* first = Open();
  ASSERT_NE(first, nullptr) << mLog;
  Lua("kept = ToMainMenu");
  Lua("SwapToModal( 'scripts/gv_game_loop.lua' )");
  TGVGameLoop* second = Loop();
  ASSERT_NE(second, nullptr) << mLog;
  ASSERT_NE(second, first);
  // The old window goes as the next event begins.
  Windows()->ClearDestroyedWindows();

  for (const char* name : {"NextLevel", "ResetLevel", "ToMainMenu", "ToHighscore", "EndlessUpgrade"})
    EXPECT_EQ(Type(name), "function") << name;
  Lua("ToMainMenu()");
  EXPECT_TRUE(second->IsFadingOut()) << mLog;
  EXPECT_EQ(second->GetNextStep(), TGVGameLoop::kNextMainMenu);

  Lua("ok, err = pcall( kept ); ok = tostring( ok )");
  EXPECT_EQ(Global("ok"), "false");
  EXPECT_NE(Global("err").find("deleted object"), std::string::npos) << Global("err");
}

TEST_F(GVGameLoopSwapTest, TheOldLevelWindowLeavesTheNewOnesScoring)
{
  if (leveltest::ResourcesDir().empty())
    GTEST_SKIP() << "No generated resources folder; build the content first";
  ASSERT_NE(Open(), nullptr) << mLog;
  Lua("SwapToModal( 'scripts/gv_game_loop.lua' )");
  TGVGameLoop* second = Loop();
  ASSERT_NE(second, nullptr) << mLog;
  TGVScoreSys* score = TGVScoreSys::GetInstance();
  ASSERT_NE(score, nullptr);
  const int cost = score->GetCost(TGVScoreSys::kTipsMax);
  Windows()->ClearDestroyedWindows();

  ASSERT_EQ(TGVScoreSys::GetInstance(), score);
  EXPECT_EQ(score->GetCost(TGVScoreSys::kTipsMax), cost);
}
