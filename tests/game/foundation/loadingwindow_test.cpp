/*
 * Tests how a set of asset names is loaded in slices, how the progress reaches a loading window,
 * and which screen the window leaves for. The resource manager reports percentages through the Lua
 * global SetProgress; a test points it at a recorder or lets an open window take it over and move
 * its bar. The window's frames drive the loading, and it leaves at the second report of 100, not
 * the first. The Lua functions that would open the next screen are replaced by ones that write to
 * the table gRan. Much of the arithmetic rests on one LoadData call taking at most 20 names.
 */
#include "foundation/loadingwindow.h"

#include <memory>
#include <string>
#include <vector>

#include <boost/weak_ptr.hpp>

#include "../../core/animationfixture.h"
#include "../../core/widgetrun.h"
#include "configfixture.h"
#include "core/gfx/animatedsprite.h"
#include "core/gfx/animatedtexture.h"
#include "core/gfx/texture.h"
#include "foundation/loader.h"
#include "foundation/resourcemanager.h"
#include "foundation/startloader.h"
#include "foundation/userdata.h"
#include "foundation/utils.h"

namespace {

// Filled by RecordProgress and emptied by SetUp and LoadOnce. It sits outside the fixture because
// the function handed to Lua is a plain one with no object to write to.
std::vector<int> gReports;

void RecordProgress(int progress)
{
  gReports.push_back(progress);
}

// Names that no file backs: each one loads nothing and costs the map a log line.
std::vector<TAssetList::sEntry> Missing(int n, const char* prefix = "missing/n")
{
  // The number is padded to three digits, so Missing(10) gives missing/n000 to missing/n009. The
  // names differ, so n of them make n entries to load.
  std::vector<TAssetList::sEntry> names;
  for (int i = 0; i < n; ++i)
  {
    char name[64];
    snprintf(name, sizeof name, "%s%03d", prefix, i);
    names.push_back(TAssetList::sEntry{name, TAssetList::kTexture});
  }
  return names;
}

// Owns the singletons the loaders work with and the Lua side of the tests. A test makes a window
// with Open, steps it with Frame or talks to it through Lua, and asks Ran where it went.
class TLoadingTest : public widgetrun::TWidgetTest
{
protected:
  void SetUp() override
  {
    widgetrun::TWidgetTest::SetUp();
    testing::internal::CaptureStderr();
    resources = TResourceManager::Create();
    utils = TUtils::Create();
    user = TUserData::Create(nullptr, nullptr);
    testing::internal::GetCapturedStderr();
    gReports.clear();
    // The screens a loader leaves for are recorded instead of opened.
    Lua("gSaved = { SwapToModal, QuitToMainMenu, CloseWindow }; gRan = {};"
        "SwapToModal = function(f) table.insert(gRan, 'swap ' .. f) end;"
        "QuitToMainMenu = function() table.insert(gRan, 'menu') end;"
        "CloseWindow = function() table.insert(gRan, 'close') end;");
  }

  // The order matters: script functions first, then the windows, then the singletons in the
  // reverse of their creation, so that a window being destroyed can still reach them. SetProgress
  // is cleared because it may still point at RecordProgress.
  void TearDown() override
  {
    Lua("SwapToModal = gSaved[1]; QuitToMainMenu = gSaved[2]; CloseWindow = gSaved[3]; SetProgress = nil");
    recorder->DestroyAllChildren();
    manager->ClearDestroyedWindows();
    TUserData::Delete();
    TUtils::Delete();
    TResourceManager::Delete();
    widgetrun::TWidgetTest::TearDown();
  }

  void Lua(const std::string& text) { manager->GetScript()->DoLuaString(str(text.c_str()), -1, 0); }

  // Joins the recorded calls with ';' in a Lua global and reads that back. An empty result means
  // no window has left yet, which is what the frame loops in the tests wait on.
  std::string Ran()
  {
    Lua("gRanText = table.concat(gRan, ';')");
    lua_pushstring(L(), "gRanText");
    lua_gettable(L(), LUA_GLOBALSINDEX);
    std::string text = lua_isstring(L(), -1) ? lua_tostring(L(), -1) : "";
    // The text was copied first, because Lua's pointer is good only while the value is on the
    // stack.
    lua_pop(L(), 1);
    return text;
  }

  // A global that was never set and one set back to nil look the same here.
  bool GlobalIsNil(const char* name)
  {
    lua_pushstring(L(), name);
    lua_gettable(L(), LUA_GLOBALSINDEX);
    bool nil = lua_isnil(L(), -1);
    lua_pop(L(), 1);
    return nil;
  }

  // Puts RecordProgress where the reports arrive. A window opened afterwards takes the global
  // over, so the recorder serves the tests that call LoadData themselves.
  void RecordReports()
  {
    lua_pushstring(L(), "SetProgress");
    lua_pushdirectclosure(L(), &RecordProgress, 0);
    lua_settable(L(), LUA_GLOBALSINDEX);
  }

  // One LoadData call; returns the reports it made.
  std::vector<int> LoadOnce()
  {
    // Cleared first, so the result holds this call's reports alone. It stays empty unless
    // RecordReports ran before.
    gReports.clear();
    testing::internal::CaptureStderr();
    resources->LoadData();
    testing::internal::GetCapturedStderr();
    return gReports;
  }

  // A ten-frame bar animation for the loaders to show.
  static void AddBar()
  {
    static bool added = false;
    if (added) return;
    added = true;
    animfix::AddStrip("ui/surfaces/timer.png", 10, 20, 10);
    glrun::AddFile("ui/surfaces/timer.xml", animfix::Text(animfix::StripXml("timer.png", 10, 20, 10, "")));
  }

  template <class T>
  T* Open(T* window)
  {
    // The bar's position, (100, 500), is the point where StartLoaderDrawsOnlyItsBar samples the
    // picture.
    return Create(window, "{ x = 0, y = 0, w = 800, h = 600, progress_pos_x = 100, progress_pos_y = 500 }");
  }

  // One frame of the loading window, its log dropped.
  void Frame(TLoadingWindow* w)
  {
    testing::internal::CaptureStderr();
    w->OnTaskAnimate();
    testing::internal::GetCapturedStderr();
  }

  TResourceManager* resources = nullptr;
  TUtils* utils = nullptr;
  TUserData* user = nullptr;
};

TEST_F(TLoadingTest, TenNamesReportEveryStepInOneCall)
{
  RecordReports();
  resources->CreateSet(Missing(10));
  // The report for a name counts the names before it, and a last 100 follows once the queue is
  // empty: 11 reports for 10 names. The fifth is 39 where whole-number arithmetic would give 40,
  // so the share is a fraction that gets cut down.
  EXPECT_EQ(LoadOnce(), (std::vector<int>{0, 10, 20, 30, 39, 50, 60, 70, 80, 90, 100}));
  EXPECT_TRUE(resources->GetLoadQueue().empty());
  EXPECT_EQ(LoadOnce(), (std::vector<int>{100}));
}

TEST_F(TLoadingTest, TwentyAndTwentyOneNames)
{
  RecordReports();
  resources->CreateSet(Missing(20));
  std::vector<int> first = LoadOnce();
  // 20 names just fit into one call: 20 reports from 0 to 95 (19 * 100 / 20), then the 100.
  ASSERT_EQ(first.size(), 21u);
  EXPECT_EQ(first[19], 95);
  EXPECT_EQ(first.back(), 100);
  EXPECT_EQ(LoadOnce(), (std::vector<int>{100}));

  resources->CreateSet(Missing(21));
  first = LoadOnce();
  // With 21 names the call stops at its limit of 20 and makes no end report, as one name is left.
  // The next call reports that name and then 100.
  ASSERT_EQ(first.size(), 20u);
  EXPECT_NE(first.back(), 100);
  EXPECT_EQ(resources->GetLoadQueue().size(), 1u);
  std::vector<int> second = LoadOnce();
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second.back(), 100);
}

TEST_F(TLoadingTest, FortyFiveNamesTakeThreeCalls)
{
  RecordReports();
  resources->CreateSet(Missing(45));
  std::vector<int> a = LoadOnce(), b = LoadOnce(), c = LoadOnce();
  // 45 names split into 20, 20 and 5, and the final 100 makes the last call six reports long. The
  // shares are of the whole set, not of one call: 19 names done give 1900 / 45 = 42, 20 give 44,
  // 39 give 86, 40 give 88 and 44 give 97.
  ASSERT_EQ(a.size(), 20u);
  ASSERT_EQ(b.size(), 20u);
  ASSERT_EQ(c.size(), 6u);
  EXPECT_EQ(a.front(), 0);
  EXPECT_EQ(a.back(), 42);
  EXPECT_EQ(b.front(), 44);
  EXPECT_EQ(b.back(), 86);
  EXPECT_EQ(c.front(), 88);
  EXPECT_EQ(c[4], 97);
  EXPECT_EQ(c.back(), 100);
  for (const std::vector<int>* call : {&a, &b, &c})
    for (size_t i = 1; i < call->size(); ++i) EXPECT_LE((*call)[i - 1], (*call)[i]);
}

TEST_F(TLoadingTest, EmptyQueueReportsTheEnd)
{
  RecordReports();
  // Nothing was queued, yet the end is still reported, so a window waiting for it is not left
  // hanging.
  EXPECT_EQ(LoadOnce(), (std::vector<int>{100}));
}

TEST_F(TLoadingTest, MenuSetLoadsInSevenCalls)
{
  RecordReports();
  resources->CreateMenuData();
  int calls = 0;
  // The limit of 100 ends the loop if the queue never drains. The menu set has 121 names: six
  // calls take 120 and the seventh takes the last.
  while (!resources->GetLoadQueue().empty() && calls < 100)
  {
    LoadOnce();
    ++calls;
  }
  EXPECT_EQ(calls, 7);
}

TEST_F(TLoadingTest, LookupsReadOnlyTheCurrentSet)
{
  AddPng("test/onlygame.png", 4, 4, TColor32(0xFF336699u));
  RecordReports();
  resources->CreateSet({TAssetList::sEntry{"test/onlygame", TAssetList::kTexture}});
  LoadOnce();
  // A weak pointer shows when the manager lets the texture go without keeping it alive itself.
  boost::weak_ptr<TTexture> held = resources->GetTexture("test/onlygame");
  ASSERT_FALSE(held.expired());
  EXPECT_EQ(held.lock()->GetWidth(), 4u);
  // Making a new set turns the loaded one into the previous set: lookups stop finding its textures
  // at once, but they are freed later, by UnLoadData.
  resources->CreateMenuData();
  std::string log = Logged([&] { EXPECT_FALSE(resources->GetTexture("test/onlygame")); });
  EXPECT_NE(log.find("Texture asset not found: test/onlygame"), std::string::npos) << log;
  // The previous set keeps it alive until the loader releases it.
  EXPECT_FALSE(held.expired());
  resources->UnLoadData();
  EXPECT_TRUE(held.expired());
}

TEST_F(TLoadingTest, AnimationsAndTexturesAreToldApart)
{
  AddBar();
  AddPng("test/plain.png", 2, 2, TColor32(0xFFFFFFFFu));
  RecordReports();
  resources->CreateSet({TAssetList::sEntry{"ui/surfaces/timer", TAssetList::kAnimation},
                        TAssetList::sEntry{"test/plain", TAssetList::kTexture}});
  LoadOnce();
  boost::shared_ptr<TAnimatedTexture> bar;
  std::string quiet = Logged([&] { bar = resources->GetAnimTexture("ui/surfaces/timer"); });
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->GetNumFrames(), 10);
  EXPECT_EQ(quiet, "");
  EXPECT_TRUE(resources->GetTexture("test/plain"));
  // The name is loaded, but as a plain texture, so asking for it as an animation gives null and
  // one log line.
  std::string log = Logged([&] { EXPECT_FALSE(resources->GetAnimTexture("test/plain")); });
  EXPECT_EQ(Lines(log), 1) << log;
  // Objects made anew all through a level ask again; the fault is told once.
  std::string again = Logged([&] {
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(resources->GetAnimTexture("test/plain"));
  });
  EXPECT_EQ(again, "");
}

TEST_F(TLoadingTest, CursorsComeFromTheirOwnSet)
{
  for (const char* name : {"cursor/grab.png", "cursor/open.png", "cursor/click.png", "cursor/arrow.png"})
    AddPng(name, 8, 8, TColor32(0xFFFF00FFu));
  resources->LoadCursors();
  boost::shared_ptr<TTexture> arrow = resources->GetCursor(TResourceManager::kCursorArrow);
  ASSERT_TRUE(arrow);
  EXPECT_EQ(arrow->GetWidth(), 8u);
  EXPECT_TRUE(resources->GetCursor("cursor/grab"));
  // Cursors are not part of the loaded sets.
  std::string log = Logged([&] { EXPECT_FALSE(resources->GetTexture("cursor/arrow")); });
  EXPECT_EQ(Lines(log), 1);
}

TEST_F(TLoadingTest, BarFollowsTheProgressAndTheSecondEndFinishes)
{
  AddBar();
  TStartLoader* loader = Open(new TStartLoader);
  boost::shared_ptr<TAnimatedSprite> bar = loader->GetProgressBar();
  ASSERT_TRUE(bar);
  ASSERT_EQ(bar->GetNumFrames(), 10);
  EXPECT_EQ(bar->GetCurrentFrame(), 0);
  Lua("SetProgress(-5)");
  EXPECT_EQ(bar->GetCurrentFrame(), 0);
  Lua("SetProgress(47)");
  // The frame is the progress times the frame count over 100, cut down: 47 * 10 / 100 gives 4.
  // Progress is held between 0 and 100, so -5 stays at frame 0 and 150 stops at 10.
  EXPECT_EQ(bar->GetCurrentFrame(), 4);
  Lua("SetProgress(150)");
  EXPECT_EQ(bar->GetCurrentFrame(), 10);
  // The 150 counted as the first end, which leaves the window open. The 100 that follows is the
  // second and closes it.
  EXPECT_EQ(Ran(), "");
  Lua("SetProgress(100)");
  EXPECT_EQ(Ran(), "close");
  EXPECT_TRUE(loader->IsFinished());
  // Further reports while the close takes effect do not close again.
  Lua("SetProgress(100)");
  EXPECT_EQ(Ran(), "close");
}

TEST_F(TLoadingTest, WithoutItsAnimationTheBarStillFinishes)
{
  TLoader* loader = Open(new TLoader);
  boost::shared_ptr<TAnimatedSprite> bar = loader->GetProgressBar();
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->GetNumFrames(), 1);
  // Set after the window was opened and still obeyed, so the load part is not fixed at creation.
  utils->mLoadPart = TUtils::kLoadMainMenu;
  Lua("SetProgress(100)");
  // A bar without its animation counts as one frame, so 100 gives 1 * 100 / 100 = 1, and the ends
  // are counted as usual.
  EXPECT_EQ(bar->GetCurrentFrame(), 1);
  EXPECT_EQ(Ran(), "");
  Lua("SetProgress(100)");
  EXPECT_EQ(Ran(), "menu");
}

TEST_F(TLoadingTest, StartLoaderLoadsTheMenuSetOverTheMenu)
{
  AddBar();
  TStartLoader* loader = Open(new TStartLoader);
  EXPECT_FALSE(loader->IsStarted());
  Frame(loader);
  EXPECT_TRUE(loader->IsStarted());
  EXPECT_FLOAT_EQ(resources->GetLoadTotal(), 121);
  // One frame makes one LoadData call, so 121 - 20 = 101 names are left. The last report was 19 *
  // 100 / 121 = 15, which is frame 1 of the ten.
  EXPECT_EQ(resources->GetLoadQueue().size(), 101u);
  EXPECT_EQ(loader->GetProgressBar()->GetCurrentFrame(), 1);
  int frames = 1;
  while (Ran().empty() && frames < 50)
  {
    Frame(loader);
    ++frames;
  }
  // Seven frames load, the eighth sees the end again and closes.
  EXPECT_EQ(frames, 8);
  EXPECT_EQ(Ran(), "close");
}

TEST_F(TLoadingTest, StartLoaderDrawsOnlyItsBar)
{
  AddBar();
  TStartLoader* loader = Open(new TStartLoader);
  std::vector<TColor32> frame = DrawFrame();
  EXPECT_EQ(At(frame, 100, 500).Red(), 255);
  EXPECT_EQ(At(frame, 100, 500).Green(), 0);
  EXPECT_EQ(At(frame, 400, 300).Red(), 0);
  Lua("SetProgress(55)");
  frame = DrawFrame();
  // Frame 5 of the strip is magenta.
  EXPECT_EQ(At(frame, 100, 500).Red(), 255);
  // Red is 255 in frame 0 as well, so red alone would not show that the bar has moved.
  EXPECT_EQ(At(frame, 100, 500).Blue(), 255);
  (void)loader;
}

TEST_F(TLoadingTest, NextScreenByLoadPart)
{
  struct TCase
  {
    int part, mode;
    unsigned level, inWorld;
    const char* next;
  };
  // Part 1 goes to the menu and part 3 to the hiscores. For part 2 in mode 0 the shop comes before
  // levels 12 and 3, while level 11, the first of its world, and level 2 go straight to the game.
  // Modes 2 and 3 skip the shop, and parts -1 and 7 give an empty string.
  const TCase cases[] = {
    {1, 0, 12, 2, "QuitToMainMenu()"},
    {3, 0, 12, 2, "SwapToModal('scripts/hiscore.lua')"},
    {2, 0, 12, 2, "SwapToModal('scripts/sh_shop_loop.lua')"},
    {2, 0, 11, 1, "SwapToModal('scripts/gv_game_loop.lua')"},
    {2, 0, 2, 2, "SwapToModal('scripts/gv_game_loop.lua')"},
    {2, 0, 3, 3, "SwapToModal('scripts/sh_shop_loop.lua')"},
    {2, 2, 12, 2, "SwapToModal('scripts/gv_game_loop.lua')"},
    {2, 3, 45, 5, "SwapToModal('scripts/gv_game_loop.lua')"},
    {-1, 0, 12, 2, ""},
    {7, 0, 12, 2, ""},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(TLoader::NextScreen(c.part, c.mode, c.level, c.inWorld), c.next) << c.part << " " << c.level;
}

TEST_F(TLoadingTest, LoaderGoesToTheShopAndClearsTheLoadPart)
{
  user->mGameMode = TUserData::kStory;
  user->mCurrLevel = 12;
  user->mLevelInWorld = 2;
  user->mWorld = 2;
  utils->mLoadPart = TUtils::kLoadGame;
  TLoader* loader = Open(new TLoader);
  Frame(loader);
  EXPECT_FLOAT_EQ(resources->GetLoadTotal(), 582);
  EXPECT_EQ(resources->GetCustomersList().size(), 6u);
  // At 20 names a frame, 582 names take 30 frames and the second end one more, so 40 leaves room.
  // A loader that never left would fail the next check instead of hanging the test.
  for (int i = 0; i < 40 && Ran().empty(); ++i) Frame(loader);
  EXPECT_EQ(Ran(), "swap scripts/sh_shop_loop.lua");
  EXPECT_EQ(utils->mLoadPart, TUtils::kLoadNothing);
}

TEST_F(TLoadingTest, LoaderForTheHiscoresLoadsTheMenuSet)
{
  utils->mLoadPart = TUtils::kLoadHiscores;
  TLoader* loader = Open(new TLoader);
  Frame(loader);
  // The same total as for the start loader, so eight frames are enough and the limit of 20 below
  // is ample.
  EXPECT_FLOAT_EQ(resources->GetLoadTotal(), 121);
  for (int i = 0; i < 20 && Ran().empty(); ++i) Frame(loader);
  EXPECT_EQ(Ran(), "swap scripts/hiscore.lua");
  EXPECT_EQ(utils->mLoadPart, TUtils::kLoadNothing);
}

TEST_F(TLoadingTest, LoaderReleasesThePreviousSet)
{
  AddPng("test/menuonly.png", 2, 2, TColor32(0xFFFFFFFFu));
  RecordReports();
  resources->CreateSet({TAssetList::sEntry{"test/menuonly", TAssetList::kTexture}});
  LoadOnce();
  boost::weak_ptr<TTexture> held = resources->GetTexture("test/menuonly");
  ASSERT_FALSE(held.expired());
  utils->mLoadPart = TUtils::kLoadMainMenu;
  TLoader* loader = Open(new TLoader);
  Frame(loader);
  // One frame is enough: the previous set is released as the new one starts to load, not when it
  // has finished.
  EXPECT_TRUE(held.expired());
}

TEST_F(TLoadingTest, NextScreenMaySetTheLoadPartAgain)
{
  // The hiscore screen's script asks for the menu set straight away; clearing the load part
  // after it ran would lose that (and stop the timers the screen started).
  Lua("SwapToModal = function(f) table.insert(gRan, 'swap ' .. f); SetLoadPart(1) end");
  utils->mLoadPart = TUtils::kLoadHiscores;
  TLoader* loader = Open(new TLoader);
  for (int i = 0; i < 20 && Ran().empty(); ++i) Frame(loader);
  EXPECT_EQ(Ran(), "swap scripts/hiscore.lua");
  // kLoadNothing here would mean that the loader cleared the part after calling SwapToModal, not
  // before.
  EXPECT_EQ(utils->mLoadPart, TUtils::kLoadMainMenu);
}

TEST_F(TLoadingTest, LoadPartWithNowhereToGoStaysOnTheLoader)
{
  utils->mLoadPart = 7;
  TLoader* loader = Open(new TLoader);
  Frame(loader);
  // Part 7 queues nothing, so this frame already made the first end report. The next frame brings
  // the second, where the loader finds no screen to go to.
  EXPECT_TRUE(resources->GetLoadQueue().empty());
  std::string log = Logged([&] {
    // Called directly, because Frame would swallow the log being collected. Three calls give one
    // line in all, so the message is not repeated frame after frame.
    loader->OnTaskAnimate();
    loader->OnTaskAnimate();
    loader->OnTaskAnimate();
  });
  EXPECT_EQ(Ran(), "");
  EXPECT_EQ(utils->mLoadPart, TUtils::kLoadNothing);
  EXPECT_NE(log.find("load part 7"), std::string::npos) << log;
  EXPECT_EQ(Lines(log), 1) << log;
}

TEST_F(TLoadingTest, SetProgressGoesWithItsWindow)
{
  TStartLoader* first = Open(new TStartLoader);
  EXPECT_EQ(TLoadingWindow::GetProgressOwner(), first);
  EXPECT_FALSE(GlobalIsNil("SetProgress"));
  // Taken out of its parent first, so that the test can delete it and TearDown does not meet it
  // again.
  recorder->OrphanChild(first);
  delete first;
  EXPECT_TRUE(GlobalIsNil("SetProgress"));
  EXPECT_EQ(TLoadingWindow::GetProgressOwner(), nullptr);
}

TEST_F(TLoadingTest, OlderWindowGoingLeavesTheNewerOnesFunction)
{
  TStartLoader* older = Open(new TStartLoader);
  TLoader* newer = Open(new TLoader);
  utils->mLoadPart = TUtils::kLoadMainMenu;
  // The newer window took SetProgress over when it was opened. The older one may clear the global
  // only while it is still the owner; otherwise the newer window would get no more reports and
  // never leave.
  recorder->OrphanChild(older);
  delete older;
  ASSERT_FALSE(GlobalIsNil("SetProgress"));
  Lua("SetProgress(100)");
  Lua("SetProgress(100)");
  EXPECT_EQ(Ran(), "menu");
  EXPECT_TRUE(newer->IsFinished());
}

TEST_F(TLoadingTest, WindowTypesAreRegisteredByName)
{
  RegisterLoadingWindowTypes(manager);
  EXPECT_EQ(manager->GetScript()->GetWindowType("StartLoader"), TStartLoader::ClassId());
  EXPECT_EQ(manager->GetScript()->GetWindowType("Loader"), TLoader::ClassId());
  // Made by id and given no parent, so the test has to delete it.
  TWindow* made = TWindow::CreateFromId(TLoader::ClassId());
  EXPECT_STREQ(made->GetTypeName(), "TLoader");
  EXPECT_TRUE(made->IsKindOf(TWindow::ClassId()));
  EXPECT_FALSE(made->IsKindOf(TStartLoader::ClassId()));
  delete made;
}

}  // namespace
