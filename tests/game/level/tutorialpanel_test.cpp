// The tutorial hint windows over a level of stand-in stations: parked until the first
// frame, each frame's text, box and arrows, the arrows' turns; the end of a run, shown or
// not, releasing the locks once; a tutorial without frames never starting; skipping
// through Lua; what holds up the end of a level; the shop twin over a list of its own; the
// Lua globals and the sprites a window leaves behind.
#include "level/tutorialpanel.h"

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tutorialfixture.h"
#include "core/gfx/sprite.h"
#include "core/lua/luatable.h"
#include "core/ui/text.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "core/ui/windowstyle.h"
#include "foundation/spriteholder.h"
#include "foundation/utils.h"
#include "level/gvpaneltutorial.h"
#include "level/shpaneltutorial.h"
#include "level/shupgradeslistbase.h"
#include "level/tutorial.h"
#include "lua.h"

namespace {

using seatingtest::Line;
using seatingtest::sEntry;

const float kPi = 3.14159265358979f;

// The hint text, as the window sets it.
class TRecordingText : public TText
{
public:
  void SetText(str text) override
  {
    mShown = text;
    ++mSets;
  }
  str GetText() override { return mShown; }
  str mShown;
  int mSets = 0;
};

class TUpgradesList : public TSHUpgradesListBase
{
public:
  void SetEnableUpgrades(bool enable) override { mCalls.push_back(enable); }
  std::vector<bool> mCalls;
};

// Frames 1 to 3 of every tutorial: a text, a box position and arrows as given.
std::string FrameXml(int n, int x, int y, const std::string& arrows)
{
  return "<frame" + std::to_string(n) + " text=\"windowtitle\" panel_x=\"" + std::to_string(x) + "\" panel_y=\"" +
         std::to_string(y) + "\">" + arrows + "</frame" + std::to_string(n) + ">";
}

class TutorialPanelTest : public tutorialtest::TTutorialLevelTest
{
protected:
  void SetUp() override
  {
    tutorialtest::TTutorialLevelTest::SetUp();
    mManager = mPlatform->GetWindowManager();
    mScript = new TWindowScript(nullptr);
    mManager->AttachWindowScript(mScript);
    mScreen.reset(new TWindow);
    const std::string left = "<arrow1 end_x=\"300\" end_y=\"200\" direction=\"LEFT\"/>";
    const std::string frames =
        FrameXml(1, 100, 50, left) + FrameXml(2, 110, 60, left + "<arrow2 end_x=\"40\" end_y=\"50\" direction=\"UP\"/>") +
        FrameXml(3, 120, 70, "");
    std::string body;
    for (const char* name : {"general", "yoghurt", "blender", "super_flame_both", "dessert"})
      body += std::string("<") + name + " framescount=\"3\">" + frames + "</" + name + ">";
    body += "<super_flame_left framescount=\"0\">" + frames + "</super_flame_left>";
    body += "<shop framescount=\"12\">" + frames + "</shop>";
    Put(TTutorial::kTutorialXml, "<tutorials>" + body + "</tutorials>");
    Reload();
  }

  void TearDown() override
  {
    testing::internal::CaptureStderr();
    mScreen.reset();
    mManager->AttachWindowScript(nullptr);
    TPlatform::GetInstance()->OrphanTask(mScript);
    delete mScript;
    testing::internal::GetCapturedStderr();
    tutorialtest::TTutorialLevelTest::TearDown();
  }

  // A hint window as the level window's script makes it: the box with the text in it.
  template <class T>
  T* Window(const char* hint)
  {
    T* panel = new T;
    mScreen->AdoptChild(panel, false);
    TWindow* box = new TWindow;
    box->SetName(hint);
    panel->AdoptChild(box, false);
    mText = new TRecordingText;
    mText->SetName(TTutorialPanel::kTextChild);
    box->AdoptChild(mText, false);
    mBox = box;
    Lua("gTutorialStyle = { x = 0, y = 0, w = 800, h = 600 }");
    lua_State* L = mScript->GetState();
    lua_pushstring(L, "gTutorialStyle");
    lua_gettable(L, LUA_GLOBALSINDEX);
    TLuaTable table(L);
    TWindowStyle style(&table);
    panel->Init(style);
    panel->PostChildrenInit(style);
    return panel;
  }
  TGVPanelTutorial* LevelWindow()
  {
    TGVPanelTutorial* panel = Window<TGVPanelTutorial>(TGVPanelTutorial::kHintChild);
    panel->SetName("gvpaneltutorial");
    return panel;
  }

  void Lua(const std::string& text) { mScript->DoLuaString(str(text.c_str()), -1, 0); }
  bool GlobalIsNil(const char* name)
  {
    lua_State* L = mScript->GetState();
    lua_pushstring(L, name);
    lua_gettable(L, LUA_GLOBALSINDEX);
    const bool nil = lua_isnil(L, -1);
    lua_pop(L, 1);
    return nil;
  }

  // One pass of the level window: the timers, the level, then the hint window.
  void Pass(TTutorialPanel* panel, int n = 1)
  {
    testing::internal::CaptureStderr();
    for (int i = 0; i < n; ++i)
    {
      Time().Advance(20);
      TUtils::GetInstance()->UpdateTimers();
      if (mLevel) mLevel->Update(TUtils::GetInstance()->mTimers[TUtils::kGameTimer].GetTickTime());
      panel->OnTaskAnimate();
    }
    mLog += testing::internal::GetCapturedStderr();
  }
  // Passes until the frame is reached, at most seconds of them.
  void PassToFrame(TTutorialPanel* panel, int frame, float seconds)
  {
    for (float t = 0; t < seconds; t += 0.02f)
    {
      if (panel->GetTutorial() && panel->GetTutorial()->GetCurrentFrame() >= frame) return;
      Pass(panel);
    }
  }

  int Count(const std::string& command)
  {
    int n = 0;
    for (const std::string& c : mCommands) n += c == command;
    return n;
  }
  bool InRoot(const boost::shared_ptr<TSprite>& sprite)
  {
    int n = 0;
    for (const boost::shared_ptr<TSprite>& s : TSpriteHolder::GetInstance()->mSprites) n += s == sprite;
    return n == 1;
  }
  bool AnyLocked()
  {
    for (TGVGameObject* object : mLevel->GetObjects())
      if (object->IsLocked()) return true;
    return false;
  }

  TWindowManager* mManager = nullptr;
  TWindowScript* mScript = nullptr;
  std::unique_ptr<TWindow> mScreen;
  TWindow* mBox = nullptr;
  TRecordingText* mText = nullptr;
};

TEST_F(TutorialPanelTest, ParkedUntilTheFirstFrameThenShowsEachFrame)
{
  Build(2, Line(1, {sEntry{0, 1, 1, 2, 2, 1, 0, 0, 0, 0}}));
  TGVPanelTutorial* panel = LevelWindow();
  EXPECT_EQ(panel->GetRect().left, TTutorialPanel::kParked.x);
  EXPECT_EQ(panel->GetRect().top, TTutorialPanel::kParked.y);
  panel->Setup("general", mLevel);
  panel->SetSpriteHolder();
  ASSERT_NE(panel->GetTutorial(), nullptr);
  // OnStart has run: the room is locked, the queue open.
  EXPECT_TRUE(mLevel->GetVessa()->IsLocked());
  EXPECT_FALSE(mLevel->GetQueue()->IsLocked());
  Pass(panel, 3);
  EXPECT_FALSE(panel->IsShown());
  EXPECT_EQ(panel->GetRect().left, TTutorialPanel::kParked.x);

  PassToFrame(panel, 1, 10);
  EXPECT_TRUE(panel->IsShown());
  EXPECT_EQ(panel->GetRect().left, 0);
  EXPECT_EQ(panel->GetRect().top, 0);
  EXPECT_EQ(mText->mShown, mPlatform->GetStringTable()->GetString("windowtitle", "", "", "", "", ""));
  EXPECT_EQ(mBox->GetRect().left, 100);
  EXPECT_EQ(mBox->GetRect().top, 50);
  EXPECT_EQ(Count("TutorialTime1=1"), 1);
  const boost::shared_ptr<TSprite>& arrow1 = panel->GetArrow(0);
  const boost::shared_ptr<TSprite>& arrow2 = panel->GetArrow(1);
  ASSERT_TRUE(arrow1 && arrow2);
  EXPECT_TRUE(InRoot(arrow1));
  EXPECT_TRUE(InRoot(arrow2));
  EXPECT_TRUE(arrow1->mVisible);
  EXPECT_FALSE(arrow2->mVisible);
  EXPECT_EQ(arrow1->mLayer, TTutorialPanel::kArrowLayer);
  EXPECT_TRUE(arrow1->mDrawSpec.mFlags & TDrawSpec::kDrawCenter);
  EXPECT_FLOAT_EQ(arrow1->mDrawSpec.mCenter.x, 32.0f);
  EXPECT_FLOAT_EQ(arrow1->mDrawSpec.mCenter.y, 75.0f);
  EXPECT_FLOAT_EQ(arrow1->mDrawSpec.mMatrix.row[2].x, 300.0f);
  EXPECT_FLOAT_EQ(arrow1->mDrawSpec.mMatrix.row[2].y, 200.0f);
  EXPECT_FLOAT_EQ(panel->GetArrowAngle(0), kPi / 2);
  // Showing a frame is done once; the frame stays while the step waits.
  const int sets = mText->mSets;
  Pass(panel, 5);
  EXPECT_EQ(mText->mSets, sets);
  EXPECT_TRUE(panel->HoldsLevelEnd());
}

TEST_F(TutorialPanelTest, ArrowsTurnByTheirDirectionOnce)
{
  EXPECT_FLOAT_EQ(TTutorialPanel::DirectionAngle(TTutorial::kDown), 0.0f);
  EXPECT_FLOAT_EQ(TTutorialPanel::DirectionAngle(TTutorial::kLeft), kPi / 2);
  EXPECT_FLOAT_EQ(TTutorialPanel::DirectionAngle(TTutorial::kUp), kPi);
  EXPECT_FLOAT_EQ(TTutorialPanel::DirectionAngle(TTutorial::kRight), 3 * kPi / 2);
  EXPECT_FLOAT_EQ(TTutorialPanel::DirectionAngle(17), 0.0f);

  Record().upgflamesleft = Record().upgflamesright = 1;
  Build(1);
  TGVPanelTutorial* panel = LevelWindow();
  panel->Setup("super_flame_both", mLevel);
  PassToFrame(panel, 1, 5);
  const TMat3& m1 = panel->GetArrow(0)->mDrawSpec.mMatrix;
  // Turned a quarter: the arrow's down points left.
  EXPECT_NEAR(m1.row[0].x, 0.0f, 1e-5f);
  EXPECT_NEAR(m1.row[0].y, 1.0f, 1e-5f);
  EXPECT_NEAR(m1.row[1].x, -1.0f, 1e-5f);
  PassToFrame(panel, 2, 10);
  ASSERT_EQ(panel->GetTutorial()->GetCurrentFrame(), 2);
  // LEFT again: still a quarter, not half.
  EXPECT_NEAR(m1.row[0].y, 1.0f, 1e-5f);
  EXPECT_NEAR(m1.row[1].x, -1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(panel->GetArrowAngle(0), kPi / 2);
  const TMat3& m2 = panel->GetArrow(1)->mDrawSpec.mMatrix;
  EXPECT_TRUE(panel->GetArrow(1)->mVisible);
  EXPECT_NEAR(m2.row[0].x, -1.0f, 1e-5f);
  EXPECT_NEAR(m2.row[1].y, -1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(m2.row[2].x, 40.0f);
  EXPECT_EQ(mBox->GetRect().left, 110);
  // A frame without arrows hides both.
  dynamic_cast<tutorialtest::TFlame*>(mLevel->GetSuperFlameLeft())->mReady = true;
  dynamic_cast<tutorialtest::TFlame*>(mLevel->GetSuperFlameRight())->mReady = true;
  PassToFrame(panel, 3, 10);
  ASSERT_EQ(panel->GetTutorial()->GetCurrentFrame(), 3);
  EXPECT_FALSE(panel->GetArrow(0)->mVisible || panel->GetArrow(1)->mVisible);
  EXPECT_FLOAT_EQ(panel->GetArrowAngle(0), kPi / 2);
}

// The run passes its last frame: the window parks, the locks go once, and nothing steps
// again.
TEST_F(TutorialPanelTest, TheEndOfARunReleasesItsLocksOnce)
{
  Build(2, Line(1, {sEntry{0, 1, 1, 2, 2, 1, 0, 0, 0, 0}}));
  TGVPanelTutorial* panel = LevelWindow();
  panel->Setup("dessert", mLevel);
  EXPECT_TRUE(mLevel->mStopClock);
  PassToFrame(panel, 2, 30);
  EXPECT_TRUE(panel->HoldsLevelEnd());
  TGVCustomer* guest = Guest(1, kCustomerWantDessert);
  Pass(panel, 2);
  ASSERT_EQ(panel->GetTutorial()->GetCurrentFrame(), 3);
  EXPECT_FALSE(panel->GetArrow(0)->mVisible || panel->GetArrow(1)->mVisible);
  EXPECT_EQ(mBox->GetRect().left, 120);
  // The last frame of the run does not hold up the end of the level.
  EXPECT_TRUE(panel->IsShown());
  EXPECT_FALSE(panel->HoldsLevelEnd());

  guest->SetState(kCustomerEatDessert);
  for (int i = 0; i < 400 && panel->GetTutorial(); ++i) Pass(panel);
  EXPECT_EQ(panel->GetTutorial(), nullptr);
  EXPECT_FALSE(panel->IsShown());
  EXPECT_EQ(panel->GetRect().left, TTutorialPanel::kParked.x);
  EXPECT_EQ(Count("TutorialTime1=0"), 1);
  EXPECT_FALSE(mLevel->mStopClock);
  EXPECT_FALSE(mLevel->GetQueue()->IsLocked());
  // OnEnd ran once: set again, the clock stays stopped.
  mLevel->mStopClock = true;
  Pass(panel, 20);
  panel->Hide();
  EXPECT_TRUE(mLevel->mStopClock);
  EXPECT_FALSE(panel->IsShown());
}

// A started run ends through Hide even before its first frame shows, and Hide ends it for
// good: the window never shows again nor reaches the level, which may then go.
TEST_F(TutorialPanelTest, HideEndsTheRunShownOrNot)
{
  Build(2);
  TGVPanelTutorial* panel = LevelWindow();
  panel->Setup("general", mLevel);
  ASSERT_TRUE(AnyLocked());
  panel->Hide();
  EXPECT_FALSE(AnyLocked());
  EXPECT_EQ(panel->GetTutorial(), nullptr);
  EXPECT_EQ(Count("TutorialTime1=0"), 0);

  Build(2, Line(1, {sEntry{0, 1, 1, 2, 2, 1, 0, 0, 0, 0}}));
  panel->Setup("general", mLevel);
  PassToFrame(panel, 1, 10);
  ASSERT_TRUE(panel->IsShown());
  panel->Hide();
  EXPECT_FALSE(AnyLocked());
  EXPECT_FALSE(panel->IsShown());
  EXPECT_FALSE(panel->GetArrow(0)->mVisible);
  DropLevel();
  // The level is gone: passes of the window reach nothing.
  Pass(panel, 10);
  EXPECT_FALSE(panel->IsShown());
  EXPECT_EQ(panel->GetRect().left, TTutorialPanel::kParked.x);
}

// A tutorial whose element or frames are missing would lock the level for good: it is
// not started at all.
TEST_F(TutorialPanelTest, ATutorialWithoutFramesIsNotStarted)
{
  Put(TTutorial::kTutorialXml, "<tutorials><general framescount=\"0\"/><yoghurt framescount=\"2\"/></tutorials>");
  Reload();
  Build(1);
  TGVPanelTutorial* panel = LevelWindow();
  for (const char* name : {"general", "blender", "super_flame", ""})
  {
    testing::internal::CaptureStderr();
    panel->Setup(name, mLevel);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(panel->GetTutorial(), nullptr) << name;
    EXPECT_FALSE(AnyLocked()) << name;
    EXPECT_NE(log.find("tutorial"), std::string::npos) << name << ": " << log;
    Pass(panel, 3);
    EXPECT_FALSE(panel->IsShown()) << name;
  }
  EXPECT_FALSE(mLevel->mStopClock);
  // Frames that exist only as a count show empty.
  Record().upgyoghurt1 = 1;
  Build(1, Line(1, {sEntry{0, 1, 1, 2, 2, 1, 0, 0, 0, 0}}));
  panel->Setup("yoghurt", mLevel);
  EXPECT_TRUE(mLevel->mStopClock);
  PassToFrame(panel, 1, 10);
  EXPECT_TRUE(panel->IsShown());
  EXPECT_EQ(mText->mShown, str());
  EXPECT_EQ(mBox->GetRect().left, 0);
}

TEST_F(TutorialPanelTest, SkippingThroughLuaEndsTheRunAtOnce)
{
  Build(2, Line(1, {sEntry{0, 1, 1, 2, 2, 1, 0, 0, 0, 0}}));
  TGVPanelTutorial* panel = LevelWindow();
  User()->mTutorialState = 0;
  panel->Setup("general", mLevel);
  PassToFrame(panel, 1, 10);
  ASSERT_TRUE(panel->IsShown());
  Lua("SkipTutorial()");
  EXPECT_TRUE(panel->IsFinished());
  EXPECT_FALSE(panel->IsShown());
  EXPECT_FALSE(AnyLocked());
  EXPECT_EQ(User()->mTutorialState, 1);
  EXPECT_EQ(panel->GetTutorial(), nullptr);
  Pass(panel, 50);
  EXPECT_FALSE(panel->IsShown());
  // The next start runs from step 0 again.
  panel->Setup("general", mLevel);
  EXPECT_FALSE(panel->IsFinished());
  ASSERT_NE(panel->GetTutorial(), nullptr);
  EXPECT_EQ(panel->GetTutorial()->GetCurrentFrame(), 0);
}

// A new start while a run was never ended drops the old run without its OnEnd, since its
// level may already be gone.
TEST_F(TutorialPanelTest, ANewStartDropsAnUnendedRun)
{
  Build(2, Line(1, {sEntry{0, 1, 1, 2, 2, 1, 0, 0, 0, 0}}));
  TGVPanelTutorial* panel = LevelWindow();
  panel->Setup("general", mLevel);
  PassToFrame(panel, 1, 10);
  ASSERT_TRUE(panel->IsShown());
  DropLevel();
  Build(2, Line(1, {sEntry{0, 1, 1, 2, 2, 1, 0, 0, 0, 0}}));
  testing::internal::CaptureStderr();
  panel->Setup("super_flame_both", mLevel);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("dropped"), std::string::npos) << log;
  EXPECT_FALSE(panel->IsShown());
  EXPECT_EQ(Count("TutorialTime1=0"), 1);
  EXPECT_TRUE(mLevel->mStopClock);
}

TEST_F(TutorialPanelTest, TheShopTwinDrivesItsList)
{
  TUpgradesList list;
  TSHPanelTutorial* panel = Window<TSHPanelTutorial>(TSHPanelTutorial::kHintChild);
  panel->SetupShopTutorial("shop", &list);
  EXPECT_EQ(list.mCalls, std::vector<bool>{false});
  // Its first frame shows on the first pass.
  Pass(panel);
  EXPECT_TRUE(panel->IsShown());
  EXPECT_EQ(mBox->GetRect().left, 100);
  EXPECT_TRUE(GlobalIsNil("SkipTutorial"));
  Lua("SkipSHTutorial()");
  EXPECT_TRUE(panel->IsFinished());
  EXPECT_EQ(list.mCalls, (std::vector<bool>{false, true}));
  EXPECT_EQ(User()->mTutorialState, 1);
}

TEST_F(TutorialPanelTest, AWindowTakesItsGlobalAndArrowsAlongWhenItGoes)
{
  Build(1);
  TGVPanelTutorial* older = LevelWindow();
  older->SetSpriteHolder();
  older->SetSpriteHolder();
  const boost::shared_ptr<TSprite> arrow = older->GetArrow(0);
  EXPECT_TRUE(InRoot(arrow));
  EXPECT_FALSE(GlobalIsNil("SkipTutorial"));
  // A newer window made before the older goes keeps the global.
  TGVPanelTutorial* newer = LevelWindow();
  mScreen->OrphanChild(older);
  delete older;
  EXPECT_FALSE(InRoot(arrow));
  EXPECT_FALSE(GlobalIsNil("SkipTutorial"));
  mScreen->OrphanChild(newer);
  delete newer;
  EXPECT_TRUE(GlobalIsNil("SkipTutorial"));
}

TEST_F(TutorialPanelTest, BothTypesAreRegisteredForTheScripts)
{
  RegisterTutorialWindowTypes(mManager);
  EXPECT_EQ(mScript->GetWindowType("GVPanelTutorial"), TGVPanelTutorial::ClassId());
  EXPECT_EQ(mScript->GetWindowType("SHPanelTutorial"), TSHPanelTutorial::ClassId());
  std::unique_ptr<TWindow> made(TWindow::CreateFromId(TGVPanelTutorial::ClassId()));
  EXPECT_NE(made->GetCast<TGVPanelTutorial>(), nullptr);
  EXPECT_NE(made->GetCast<TTutorialPanel>(), nullptr);
  EXPECT_EQ(made->GetCast<TSHPanelTutorial>(), nullptr);
}

}  // namespace
