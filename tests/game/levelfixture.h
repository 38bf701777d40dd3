#ifndef GASTROVA_TESTS_GAME_LEVELFIXTURE_H
#define GASTROVA_TESTS_GAME_LEVELFIXTURE_H

// The headless seam of level play, on the harness of levelharness.h: a headless
// platform over a scratch user folder, with its fake clock as the game-world clock and a
// fixed seed for its random numbers; the real sample configuration (the top-level
// assets/ folder over the generated resources folder when one is built) behind a
// resource manager; the settings with their player record; the sprite root, the game
// timers, scoring and the restaurant library's room contract. Effects played and
// game-state commands written are recorded; textures are loaded only when a test asks,
// otherwise they are absent. A test builds a TGVLevel and steps it with fixed frame
// times and scripted mouse input.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "levelharness.h"

#include "core/app/gamestate.h"
#include "core/app/platform.h"
#include "core/asset/assetmanager.h"
#include "core/base/tasklist.h"
#include "core/gfx/renderer.h"
#include "core/io/file.h"
#include "core/io/stringtable.h"
#include "foundation/audiomanager.h"
#include "foundation/resourcemanager.h"
#include "foundation/settings.h"
#include "foundation/spriteholder.h"
#include "foundation/statistics.h"
#include "foundation/userdata.h"
#include "foundation/utils.h"
#include "level/gvcustomer.h"
#include "level/gvcustomergroup.h"
#include "level/gvcustomerplace.h"
#include "level/gvcustomerqueue.h"
#include "level/gvlevel.h"
#include "level/gvroomcontract.h"
#include "level/gvscoresys.h"
#include "level/gvsound.h"
#include "mac/platformdata.h"
#include "restaurant/gvrestaurantcontract.h"
#include "sys/system.h"
#include "sys/timesource.h"


namespace leveltest {

namespace fs = std::filesystem;

// A key for the test files only.
const char kTestKey[] = "LevelTestKey";

// Keeps every command of the game-state channel in order, as "key=value".
class TCommandRecorder : public TGameStateHandler
{
public:
  explicit TCommandRecorder(std::vector<std::string>* log) : mLog(log) {}
  bool OnSetState(const char* key, const char* value) override
  {
    mLog->push_back(std::string(key) + "=" + value);
    return false;
  }

private:
  std::vector<std::string>* mLog;
};

struct sLevelOptions
{
  // Story level 1 to 50.
  unsigned level = 1;
  unsigned seed = kSeed;
  // An off-screen 800 x 600 display, for tests that draw.
  bool display = false;
  // The game set of the level's restaurant, loaded whole (needs the resources folder).
  bool textures = false;

  // What a test that draws the game's art needs: the display and the whole game set.
  static sLevelOptions Drawn(unsigned level = 1)
  {
    sLevelOptions options;
    options.level = level;
    options.display = true;
    options.textures = true;
    return options;
  }
};

class TLevelFixture : public ::testing::Test
{
protected:
  void SetUp() override
  {
    std::string pattern = (fs::temp_directory_path() / "gastrova-level-XXXXXX").string();
    ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
    mRoot = pattern;
    fs::create_directory(mRoot / "user");
  }

  void TearDown() override
  {
    Stop();
    std::error_code ec;
    fs::remove_all(mRoot, ec);
  }

  // Brings up every service a level needs and makes the story level current.
  void Start(const sLevelOptions& options = sLevelOptions())
  {
    mOptions = options;
    testing::internal::CaptureStderr();
    mHarness.Start(mRoot / "user", kTestKey, options.seed, options.display, new TCommandRecorder(&mCommands));
    mData = mHarness.mData;
    mPlatform = mHarness.mPlatform;
    GVSoundsHeard().clear();
    TGVSound::SetListener([](const str& path) { GVSoundsHeard().push_back(path.c_str()); });

    TUserData* user = TUserData::GetInstance();
    user->mGameMode = TUserData::kStory;
    user->SetCurrLevelNum(options.level);
    user->mTimeLeft = user->mLevelTime;
    if (options.textures) mHarness.LoadGameSet(int(user->mWorld));
    TGVScoreSys::Create()->Init();
    mLog += testing::internal::GetCapturedStderr();
  }

  void Stop()
  {
    if (!mPlatform) return;
    testing::internal::CaptureStderr();
    DropLevel();
    TGVSound::SetListener(TGVSound::TListener());
    TGVScoreSys::Delete();
    mHarness.Stop();
    mPlatform = nullptr;
    mData = nullptr;
    mLog += testing::internal::GetCapturedStderr();
  }

  // The level of the current record, as the level window builds it.
  TGVLevel* MakeLevel()
  {
    testing::internal::CaptureStderr();
    DropLevel();
    mLevel = new TGVLevel;
    mDropLevel = [this] { delete mLevel; };
    mLog += testing::internal::GetCapturedStderr();
    return mLevel;
  }
  // Tests that never build a level need not link one.
  void DropLevel()
  {
    if (mDropLevel) mDropLevel();
    mDropLevel = nullptr;
    mLevel = nullptr;
  }

  // One frame of ms milliseconds on the fake clock as the program runs it: the platform's
  // tasks (the animations among them) of the event pass and the draw pass, then the level
  // stepped with the game timer's tick as the level window does.
  void Step(unsigned ms = kFrameMs) { mHarness.Step(mLevel, ms); }
  // Steps frames until done() holds or the game-time limit in seconds runs out; true when
  // done() held.
  template <class F>
  bool StepUntil(F done, float seconds)
  {
    for (unsigned t = 0; t < unsigned(seconds * 1000); t += kFrameMs)
    {
      if (done()) return true;
      Step();
    }
    return done();
  }
  void Steps(int frames)
  {
    for (int i = 0; i < frames; ++i) Step();
  }

  // Mouse input as the level window passes it on.
  void MoveTo(int x, int y) { mLevel->OnMouseMove(TPoint{x, y}); }
  void Click(int x, int y)
  {
    MoveTo(x, y);
    mLevel->OnMouseDown(TPoint{x, y});
    mLevel->OnMouseUp(TPoint{x, y});
  }
  void Click(const TVec2& at) { Click(int(at.x), int(at.y)); }
  void Drag(const TVec2& from, const TVec2& to)
  {
    MoveTo(int(from.x), int(from.y));
    mLevel->OnMouseDown(TPoint{int(from.x), int(from.y)});
    MoveTo(int(to.x), int(to.y));
    mLevel->OnMouseUp(TPoint{int(to.x), int(to.y)});
  }

  // The first point near at (within radius pixels, 2-pixel steps, nearest rows first)
  // that holds.
  bool FindPoint(const TVec2& at, int radius, const std::function<bool(const TPoint&)>& holds, TPoint* found)
  {
    return leveltest::FindPoint(at, radius, holds, found);
  }

  // A click where the level finds the object under the mouse.
  ::testing::AssertionResult ClickObject(TGVGameObject* object)
  {
    TPoint p;
    auto over = [&](const TPoint& q) {
      MoveTo(q.x, q.y);
      return mLevel->GetHoverObject() == object;
    };
    if (!FindPoint(object->GetPosition(), 200, over, &p))
      return ::testing::AssertionFailure() << "no point of object kind " << object->GetObjectID() << " is hit";
    Click(p.x, p.y);
    return ::testing::AssertionSuccess();
  }

  // Drags the party by its first customer onto seat.
  ::testing::AssertionResult SeatParty(TGVCustomerGroup* party, TGVCustomerPlace* seat)
  {
    TPoint grab, drop;
    auto onParty = [&](const TPoint& q) {
      MoveTo(q.x, q.y);
      return party->IsHovered();
    };
    if (!FindPoint(party->GetCustomers().front()->GetPosition(), 150, onParty, &grab))
      return ::testing::AssertionFailure() << "the party cannot be grabbed";
    mLevel->OnMouseDown(grab);
    if (!party->IsGrabbed()) return ::testing::AssertionFailure() << "the party was not picked up";
    auto onSeat = [&](const TPoint& q) { return seat->HitTestBBoxSitting(q); };
    if (!FindPoint(seat->GetPosition(), 200, onSeat, &drop))
      return ::testing::AssertionFailure() << "the seat has no point to drop on";
    MoveTo(drop.x, drop.y);
    mLevel->OnMouseUp(drop);
    return ::testing::AssertionSuccess();
  }

  // The party in the entry slot once every one of its customers stands waiting; else null.
  TGVCustomerGroup* WaitingParty()
  {
    const std::vector<TGVCustomerGroup*>& slots = mLevel->GetQueue()->GetSlots();
    TGVCustomerGroup* party = slots.empty() ? nullptr : slots[0];
    if (!party || party->GetCustomers().empty()) return nullptr;
    for (TGVCustomer* c : party->GetCustomers())
      if (c->GetState() != kCustomerWaitInQueue) return nullptr;
    return party;
  }

  sys::TFakeTimeSource& Time() { return mHarness.Time(); }
  TUserData* User() { return TUserData::GetInstance(); }
  TLevelData& Record() { return User()->GetPlayData(); }

  // Every effect played since the fixture started (or the last ClearSounds), in order.
  static std::vector<std::string>& GVSoundsHeard()
  {
    static std::vector<std::string> heard;
    return heard;
  }
  const std::vector<std::string>& Sounds() const { return GVSoundsHeard(); }
  void ClearSounds() { GVSoundsHeard().clear(); }
  int CountSound(const std::string& path) const
  {
    int n = 0;
    for (const std::string& s : GVSoundsHeard()) n += s == path;
    return n;
  }

  fs::path mRoot;
  sLevelOptions mOptions;
  TLevelHarness mHarness;
  TPlatformData* mData = nullptr;
  TPlatform* mPlatform = nullptr;
  TGVLevel* mLevel = nullptr;
  std::function<void()> mDropLevel;
  std::vector<std::string> mCommands;
  std::string mLog;
};

}  // namespace leveltest

#endif
