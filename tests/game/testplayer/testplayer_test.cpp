// The test player plays whole story levels headless, through the mouse as a person does,
// with a fixed seed, 20 ms frames and the game clock run as fast as the machine allows:
// it wins every level of a restaurant, an idle player fails, and the results go into the
// player's save file, where a restarted game finds the next levels unlocked.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../levelfixture.h"
#include "core/base/random.h"
#include "core/io/xmlnode.h"
#include "foundation/leveldata.h"
#include "levelmousedriver.h"
#include "level/gvepanelupgrade.h"
#include "level/gvvessa.h"
#include "playermouse.h"
#include "testplayer.h"

namespace {

using leveltest::TLevelFixture;

struct sResult
{
  unsigned level = 0;
  int goal = 0;
  int expert = 0;
  int score = 0;
  bool won = false;
  bool expertReached = false;
  int served = 0;
  int lost = 0;
  int lostInQueue = 0;
  bool finished = false;
  int failedActions = 0;
  // Frames of the open restaurant in which the waitress stood with nothing to do.
  int idleFrames = 0;
  std::string firstFailure;
};

// The scene kinds a level's equipment needs, by the record counter that asks for them.
struct sNeed
{
  int TLevelData::*counter;
  int kind;
  const char* what;
};
const sNeed kNeeds[] = {
  {&TLevelData::upggarnishst1, kObjMainSt, "the left cooking station"},
  {&TLevelData::upgmeatst1, kObjMainSt, "the right cooking station"},
  {&TLevelData::upgyoghurt1, kObjYoghurtSt, "the yoghurt station"},
  {&TLevelData::upgyoghurt2, kObjYoghurtSt, "the yoghurt station"},
  {&TLevelData::upgsmoothie1, kObjSmoothiesSt, "the blender"},
  {&TLevelData::upgsmoothie2, kObjSmoothiesSt, "the blender"},
  {&TLevelData::upgcoffee, kObjCoffeeSt, "the coffee station"},
  {&TLevelData::upgchili, kObjChiliSt, "the chili station"},
  {&TLevelData::upgjukebox, kObjJukeBox, "the jukebox"},
};

class TestPlayerTest : public TLevelFixture
{
protected:
  // The fixture's seed unless the environment's TESTPLAYER_SEED names another, for a
  // designer who balances the levels over other draws of the guests.
  static leveltest::sLevelOptions Options(unsigned level)
  {
    leveltest::sLevelOptions options;
    options.level = level;
    const char* seed = std::getenv("TESTPLAYER_SEED");
    if (seed && *seed) options.seed = unsigned(std::strtoul(seed, nullptr, 10));
    return options;
  }

  // A player profile to save into, as the name entry makes one.
  void NewPlayer()
  {
    testing::internal::CaptureStderr();
    TSettings::GetInstance()->CreateNewUser("Tester");
    mLog += testing::internal::GetCapturedStderr();
  }

  // Makes story level n current, as the level window's next-level step does.
  void Enter(unsigned n)
  {
    User()->SetCurrLevelNum(n);
    User()->mTimeLeft = User()->mLevelTime;
    TGVScoreSys::GetInstance()->Init();
  }

  // The station the level's equipment asks for that the restaurant library does not make
  // yet; empty when the scene holds everything.
  std::string MissingStation()
  {
    for (const sNeed& need : kNeeds)
    {
      if (Record().*need.counter == 0) continue;
      bool found = false;
      for (TGVGameObject* object : mLevel->GetObjects()) found = found || object->GetObjectID() == need.kind;
      if (!found) return need.what;
    }
    return std::string();
  }

  // One line of what a person would see, for the trace of a level played by hand.
  void PrintScene(float seconds, const std::string& what)
  {
    TGVVessa* vessa = mLevel->GetVessa();
    std::printf("%7.2f %s [%d %d] seats:", seconds, what.c_str(), vessa->GetItem(TGVVessa::kRightHand).code,
                vessa->GetItem(TGVVessa::kLeftHand).code);
    for (TGVCustomerPlace* seat : mLevel->GetPlaces())
      if (seat->GetCustomer())
        std::printf(" %d/%d/m%d", seat->GetItem().code, seat->GetCustomer()->GetState(), seat->GetCustomer()->GetMood());
    std::printf(" kitchen:");
    for (TGVGameObject* o : mLevel->GetObjects())
    {
      const int kind = o->GetObjectID();
      if (kind == kObjMainSt || kind == kObjYoghurtSt || kind == kObjSmoothiesSt || kind == kObjItemPlace)
        std::printf(" %d:%d/%d", kind, static_cast<TGVStation*>(o)->GetState(), o->GetItem().code);
    }
    std::printf("\n");
  }

  // Plays the current level to its end, or for seconds of game time (a long time past its
  // clock when 0); everyFrame runs after each frame, as the level window's panels do. With the
  // environment's TESTPLAYER_TRACE set to the level's number every action, every lost
  // guest and each idle second are printed.
  sResult Play(TTestPlayer::eStyle style, float seconds = 0, const std::function<void()>& everyFrame = nullptr)
  {
    sResult result;
    result.level = User()->GetCurrLevelNum();
    result.goal = int(User()->GetLevelGoal());
    result.expert = int(User()->GetLevelExpert());
    TLevelMouseDriver driver(mLevel);
    TPlayerMouse mouse(&driver);
    TTestPlayer player(style);
    const char* traced = std::getenv("TESTPLAYER_TRACE");
    const bool trace = traced && unsigned(std::atoi(traced)) == result.level;
    if (seconds <= 0) seconds = User()->GetLevelTime() + 240.0f;
    const unsigned frames = unsigned(seconds * 1000.0f / leveltest::kFrameMs);
    // The level's log lines (pictures not loaded headless) stay with the fixture's log.
    testing::internal::CaptureStderr();
    int lostSeen = 0;
    for (unsigned frame = 0; frame < frames; ++frame)
    {
      Step();
      if (mLevel->Finished())
      {
        result.finished = true;
        break;
      }
      const float seconds = frame * leveltest::kFrameMs / 1000.0f;
      const int lost = Record().customerslostontable + Record().customerslostonqueue;
      if (trace && lost != lostSeen) PrintScene(seconds, "a guest left angry");
      lostSeen = lost;
      if (everyFrame) everyFrame();
      sPlayerAction action = player.Next(*mLevel);
      TGVVessa* vessa = mLevel->GetVessa();
      if (action.kind == sPlayerAction::kNone)
      {
        if (!vessa->GetTarget() && vessa->GetQueue().empty() && User()->GetTimeLeft() > 0)
        {
          ++result.idleFrames;
          if (trace && frame % 50 == 0) PrintScene(seconds, "idle");
        }
        continue;
      }
      if (trace) PrintScene(seconds, action.why);
      std::string failure;
      if (!mouse.Perform(*mLevel, action, &failure) && result.failedActions++ == 0)
        result.firstFailure = action.why + ": " + failure;
    }
    mLog += testing::internal::GetCapturedStderr();
    result.score = Record().levelscore;
    result.won = User()->GoalCollect();
    result.expertReached = User()->ExpertCollect();
    result.served = Record().customersserved;
    result.lost = Record().customerslostontable + Record().customerslostonqueue;
    result.lostInQueue = Record().customerslostonqueue;
    return result;
  }

  static void Print(const std::vector<sResult>& results)
  {
    std::printf("level  goal  expert  score  won  expert  served  lost (in the line)\n");
    for (const sResult& r : results)
      std::printf("%5u %5d %7d %6d %4s %7s %7d %5d (%d)  idle %.0f s\n", r.level, r.goal, r.expert, r.score,
                  r.won ? "yes" : "no", r.expertReached ? "yes" : "no", r.served, r.lost, r.lostInQueue,
                  r.idleFrames * leveltest::kFrameMs / 1000.0);
  }

  // Plays every level of restaurant world in order, storing each result as the level
  // window does; levels whose stations are not built yet are left out and named.
  void PlayRestaurant(unsigned world)
  {
    Start(Options(10 * world - 9));
    NewPlayer();
    if (!User()->mLevelNode || !User()->mLevelNode->GetChild("places"))
      GTEST_SKIP() << "restaurant " << world << " has no level pack yet";
    std::vector<sResult> results;
    std::vector<std::string> skipped;
    for (unsigned n = 10 * world - 9; n <= 10 * world; ++n)
    {
      Enter(n);
      MakeLevel();
      const std::string missing = MissingStation();
      if (!missing.empty())
      {
        skipped.push_back("level " + std::to_string(n) + " (" + missing + ")");
        DropLevel();
        continue;
      }
      const sResult r = Play(TTestPlayer::kPlay);
      DropLevel();
      results.push_back(r);
      EXPECT_TRUE(r.finished) << "level " << n << " never ended";
      EXPECT_TRUE(r.won) << "level " << n << ": " << r.score << " of goal " << r.goal << "; " << r.failedActions
                         << " actions failed, the first: " << r.firstFailure;
      User()->UpdateLevelData(false);
      if (r.won) User()->SetHighLevelNum(n + 1, false);
      EXPECT_EQ(User()->mLevels[n].levelhighscore, r.score);
      EXPECT_EQ(User()->mLevels[n].expertcollected, r.expertReached ? 1 : 0);
    }
    Print(results);
    for (const std::string& s : skipped) std::printf("not played yet, its station is not built: %s\n", s.c_str());
    if (results.empty()) GTEST_SKIP() << "no level of restaurant " << world << " has its stations yet";

    // A restarted game reads the results back from the save file; what was won is open.
    Stop();
    Start(Options(10 * world - 9));
    User()->Load();
    unsigned open = 10 * world - 9;
    for (const sResult& r : results)
    {
      EXPECT_EQ(User()->mLevels[r.level].levelhighscore, r.score) << "level " << r.level;
      EXPECT_EQ(User()->mLevels[r.level].expertcollected != 0, r.expertReached) << "level " << r.level;
      if (r.won && r.level == open) ++open;
    }
    EXPECT_EQ(User()->mHighLevel, open);
  }
};

TEST_F(TestPlayerTest, AnIdlePlayerFailsTheFirstLevel)
{
  Start();
  if (!User()->mLevelNode || !User()->mLevelNode->GetChild("places")) GTEST_SKIP() << "no level pack";
  MakeLevel();
  const sResult r = Play(TTestPlayer::kIdle);
  EXPECT_TRUE(r.finished);
  EXPECT_FALSE(r.won);
  EXPECT_EQ(r.score, 0);
  EXPECT_EQ(r.served, 0);
  EXPECT_GT(r.lost, 0);
  // Every guest left, none was served: the level gave no reason to go on.
  User()->UpdateLevelData(false);
  EXPECT_FALSE(User()->mLevels[1].expertcollected);
}

TEST_F(TestPlayerTest, WinsEveryLevelOfTheCafe) { PlayRestaurant(1); }
TEST_F(TestPlayerTest, WinsEveryLevelOfTheItalianRestaurant) { PlayRestaurant(2); }
TEST_F(TestPlayerTest, WinsEveryLevelOfTheJapaneseRestaurant) { PlayRestaurant(3); }
TEST_F(TestPlayerTest, WinsEveryLevelOfQuenbys) { PlayRestaurant(4); }
TEST_F(TestPlayerTest, WinsEveryLevelOfTheStudio) { PlayRestaurant(5); }

TEST_F(TestPlayerTest, TheStoredProgressUnlocksTheNextLevelsAfterARestart)
{
  Start();
  NewPlayer();
  Enter(1);
  if (!User()->mLevelNode || !User()->mLevelNode->GetChild("places")) GTEST_SKIP() << "no level pack";
  MakeLevel();
  if (!MissingStation().empty()) GTEST_SKIP() << "level 1 needs " << MissingStation();
  const sResult r = Play(TTestPlayer::kPlay);
  DropLevel();
  ASSERT_TRUE(r.won) << r.score << " of " << r.goal;
  User()->UpdateLevelData(false);
  User()->SetHighLevelNum(2, false);
  User()->Save();

  // A restarted game reads the same save file.
  Stop();
  Start(leveltest::sLevelOptions{1});
  User()->Load();
  EXPECT_GE(User()->mHighLevel, 2u);
  EXPECT_EQ(User()->mLevels[1].levelhighscore, r.score);
  EXPECT_EQ(User()->mLevels[1].expertcollected, r.expertReached ? 1 : 0);
  EXPECT_EQ(User()->GetHighScore(), unsigned(r.score));
}

TEST_F(TestPlayerTest, PlaysAnEndlessGameOfEachDifficultyUntilTheLivesRunOut)
{
  Start(Options(1));
  NewPlayer();
  int best[TUserData::kDifficultyCount] = {};
  for (int mode = TUserData::kEndlessEasy; mode <= TUserData::kEndlessHard; ++mode)
  {
    SCOPED_TRACE("difficulty " + std::to_string(mode));
    TSettings::GetInstance()->SetCurrentGameMode(mode);
    User()->SetCurrLevelNum(1);
    TGVScoreSys::GetInstance()->Init();
    MakeLevel();
    if (!User()->mLevelNode) GTEST_SKIP() << "no endless pack";
    // Every goal reached brings the upgrade offer, and the player takes its first upgrade.
    TRandom random;
    random.Seed(unsigned(mode));
    int taken = 0;
    auto offer = [&] {
      if (User()->mEndlessGoalsPending <= 0 || User()->mEndlessUpgradesOpen <= 0) return;
      TGVEPanelUpgrade::DrawOffer(TGVEPanelUpgrade::Candidates(Record(), mLevel), Record().endlesschairs, random);
      mLevel->EndlessUpgrade(TGVEPanelUpgrade::mUpgrades[0]);
      ++taken;
    };
    const sResult r = Play(TTestPlayer::kPlay, 3600.0f, offer);
    EXPECT_TRUE(r.finished) << "the lives never ran out; " << r.served << " served";
    EXPECT_EQ(Record().customerscanlose, 0);
    EXPECT_GE(taken, 1);
    // It serves guests before the lives run out; how many depends on the draw.
    EXPECT_GT(r.served, 5);
    EXPECT_GT(r.score, 0);
    std::printf("endless difficulty %d: score %d, %d served, %d upgrades taken\n", mode, r.score, r.served, taken);
    EXPECT_TRUE(TGVLevel::StoreEndlessBest());
    best[mode - 1] = r.score;
    DropLevel();
  }
  // A restarted game shows the endless best of each difficulty.
  Stop();
  Start(Options(1));
  User()->LoadEndless();
  for (int d = 0; d < TUserData::kDifficultyCount; ++d) EXPECT_EQ(User()->mEndlessBest[0][d], best[d]) << d;
}

// Keeps the events it passes on, so a test sees what a person's hand did.
class TRecordingDriver : public TLevelMouseDriver
{
public:
  explicit TRecordingDriver(TGVLevel* level) : TLevelMouseDriver(level) {}
  void Move(const TPoint& at) override
  {
    mEvents.push_back('m');
    TLevelMouseDriver::Move(at);
  }
  void Down(const TPoint& at) override
  {
    mEvents.push_back('d');
    TLevelMouseDriver::Down(at);
  }
  void Up(const TPoint& at) override
  {
    mEvents.push_back('u');
    TLevelMouseDriver::Up(at);
  }
  std::string mEvents;
};

TEST_F(TestPlayerTest, ItsActionsReachTheLevelAsAPersonsMouseDoes)
{
  Start(Options(3));
  MakeLevel();
  TRecordingDriver driver(mLevel);
  TPlayerMouse mouse(&driver);
  TTestPlayer player;
  sPlayerAction action;
  ASSERT_TRUE(StepUntil([&] { return (action = player.Next(*mLevel)).kind == sPlayerAction::kSeat; }, 30));
  std::vector<TGVCustomer*> party = action.party->GetCustomers();
  std::string failure;
  ASSERT_TRUE(mouse.Perform(*mLevel, action, &failure)) << failure;
  // A drag: moves until the party is under the hand, a press, a move onto the seat, a release.
  EXPECT_EQ(driver.mEvents.substr(driver.mEvents.size() - 3), "dmu");
  // The party sits from the chosen seat on, in its order.
  std::vector<TGVCustomerPlace*> seats(mLevel->GetPlaces().begin(), mLevel->GetPlaces().end());
  const size_t first = std::find(seats.begin(), seats.end(), action.seat) - seats.begin();
  ASSERT_LE(first + party.size(), seats.size());
  for (size_t k = 0; k < party.size(); ++k)
    EXPECT_EQ(seats[first + k]->GetCustomer(), party[k]) << "guest " << k;

  // A click sends the waitress: a move, a press and a release over the object.
  ASSERT_TRUE(StepUntil([&] { return (action = player.Next(*mLevel)).kind == sPlayerAction::kClick; }, 30));
  driver.mEvents.clear();
  ASSERT_TRUE(mouse.Perform(*mLevel, action, &failure)) << failure;
  EXPECT_EQ(driver.mEvents, "mdu");
  TGVVessa* vessa = mLevel->GetVessa();
  EXPECT_TRUE(vessa->GetTarget() == action.object ||
              std::find(vessa->GetQueue().begin(), vessa->GetQueue().end(), action.object) != vessa->GetQueue().end());
  // A locked object takes no click: the mouse reaches it but the waitress stays put.
  Steps(1);
  action.object->SetLocked(true);
  const size_t queued = vessa->GetQueue().size();
  mouse.Perform(*mLevel, action, &failure);
  EXPECT_EQ(vessa->GetQueue().size(), queued);
}

}  // namespace
