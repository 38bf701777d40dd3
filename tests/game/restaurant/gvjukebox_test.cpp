#include <memory>

#include <gtest/gtest.h>

#include "core/gfx/animatedsprite.h"
#include "core/gfx/animatedspritedata.h"
#include "foundation/resourcemanager.h"
#include "level/gvcustomer.h"
#include "level/gvcustomergroup.h"
#include "level/gvcustomerqueue.h"
#include "level/gvlevel.h"
#include "level/gvvessa.h"
#include "restaurant/gvfxnote.h"
#include "restaurant/gvjukebox.h"
#include "restaurant/storage.h"
#include "restaurantfixture.h"

namespace {

using restauranttest::TRestaurantFixture;

const char kWork[] = "audio/sfx/game/jukebox_work.ogg";
const char kMoodUp[] = "audio/sfx/game/peoples_mood_up.ogg";

class GVJukeBoxTest : public TRestaurantFixture
{
protected:
  void SetUp() override
  {
    TRestaurantFixture::SetUp();
    Layout("1", "0.5");
    Record().upgjukebox = 1;
  }

  void Layout(const char* tune, const char* rest)
  {
    const std::string text = std::string(R"(
      <jukebox pos_x="38" pos_y="150" layer="200" progress_off_x="0" progress_off_y="-66" tune_time=")") +
                             tune + "\" rest_time=\"" + rest + R"(" control_pnt_x="2" control_pnt_y="13"
               pointer1_off_y="-72" pointer1_layer_off="500">
        <bbox a="-30" b="-54" c="30" d="-54" e="30" f="52" g="-30" h="52"/>
      </jukebox>)";
    Document(TGVJukeBox::kConfigFile, text.c_str());
  }

  static size_t Notes() { return TStorage<TGVFXNote, 0>::mHolder.size(); }

  // What the level does at the end of its update.
  static void LevelCheck(TGVJukeBox& box, bool tuning)
  {
    if (box.GetState() == kJukeBoxTuned) box.SetState(kJukeBoxPlaying);
    if (!tuning && box.GetState() == kJukeBoxTuning) box.SetState(kJukeBoxReady);
  }

  static bool Tune(TGVJukeBox& box, int first = 0, int second = 0, bool test = false)
  {
    sItemInfo a = sItemInfo::Make(first), b = sItemInfo::Make(second);
    const bool tuning = box.AquireItem(a, b, test);
    EXPECT_EQ(a.code, first);
    EXPECT_EQ(b.code, second);
    return tuning;
  }
};

// A new jukebox rests silently, then glows; no notes until it has been tuned.
TEST_F(GVJukeBoxTest, StartsWithASilentRestThenGlows)
{
  TGVJukeBox box;
  EXPECT_EQ(box.GetState(), kJukeBoxPlaying);
  EXPECT_EQ(box.GetNotesLeft(), 0);
  EXPECT_FALSE(box.GetGlow()->mVisible);
  EXPECT_FALSE(box.GetProgressBar()->mVisible);
  EXPECT_FALSE(box.GetProgressBack()->mVisible);
  EXPECT_FALSE(Tune(box));
  box.Update(0.25f);
  box.Update(0.25f);
  EXPECT_EQ(box.GetState(), kJukeBoxPlaying);
  box.Update(0.25f);
  EXPECT_EQ(box.GetState(), kJukeBoxReady);
  EXPECT_TRUE(box.GetGlow()->mVisible);
  EXPECT_FALSE(box.GetProgressBar()->mVisible);
  EXPECT_FLOAT_EQ(box.GetTimer(), 1.0f);
  EXPECT_EQ(Notes(), 0u);
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(GVJukeBoxTest, TuningTable)
{
  struct sCase
  {
    int state;
    int first, second;
    bool test;
    bool tuning;
    int stateAfter;
    int sounds;
  };
  const sCase cases[] = {
    {kJukeBoxReady, 0, 0, false, true, kJukeBoxTuning, 1},
    {kJukeBoxReady, 1100, 0, false, true, kJukeBoxTuning, 1},  // one empty hand is enough
    {kJukeBoxReady, 0, 6, false, true, kJukeBoxTuning, 1},
    {kJukeBoxReady, 1100, 6, false, false, kJukeBoxReady, 0},  // both hands full
    {kJukeBoxReady, 0, 0, true, true, kJukeBoxReady, 0},       // a prediction starts nothing
    {kJukeBoxReady, 1100, 6, true, false, kJukeBoxReady, 0},
    {kJukeBoxTuning, 1100, 6, false, true, kJukeBoxTuning, 0}, // she stays at it
    {kJukeBoxTuning, 0, 0, true, true, kJukeBoxTuning, 0},
    {kJukeBoxTuned, 0, 0, false, false, kJukeBoxTuned, 0},
    {kJukeBoxPlaying, 0, 0, false, false, kJukeBoxPlaying, 0},
    {kJukeBoxPlaying, 0, 0, true, false, kJukeBoxPlaying, 0},
  };
  for (const sCase& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " hands " << c.first << "," << c.second
                                    << (c.test ? " predicted" : ""));
    TGVJukeBox box;
    box.SetState(kJukeBoxReady);
    box.SetState(c.state);
    ClearSounds();
    EXPECT_EQ(Tune(box, c.first, c.second, c.test), c.tuning);
    EXPECT_EQ(box.GetState(), c.stateAfter);
    EXPECT_EQ(CountSound(kWork), c.sounds);
    EXPECT_TRUE(box.GetItem().IsEmpty());
  }
  TGVJukeBox box;
  EXPECT_TRUE(box.SetItem(sItemInfo::Make(6)));
  EXPECT_TRUE(box.GetItem().IsEmpty());
}

// Tune time 1, quarter-second frames: the whole cycle of the level's checks.
TEST_F(GVJukeBoxTest, TuneThenPlayFiveNotesAtMostThenGlowAgain)
{
  Layout("1", "0.9");
  TGVJukeBox box;
  box.SetState(kJukeBoxReady);
  ASSERT_TRUE(Tune(box));
  EXPECT_TRUE(box.GetGlow()->mVisible);
  EXPECT_TRUE(box.GetProgressBar()->mVisible);
  EXPECT_TRUE(box.GetProgressBack()->mVisible);
  for (int frame = 1; frame <= 4; ++frame)
  {
    box.Update(0.25f);
    LevelCheck(box, true);
    EXPECT_EQ(box.GetState(), kJukeBoxTuning) << frame;
  }
  // Below 0 only in the fifth frame: tuned, and in the same frame the level sets it playing.
  box.Update(0.25f);
  EXPECT_EQ(box.GetState(), kJukeBoxTuned);
  EXPECT_FALSE(box.GetGlow()->mVisible);
  LevelCheck(box, true);
  EXPECT_EQ(box.GetState(), kJukeBoxPlaying);
  EXPECT_FALSE(box.GetProgressBar()->mVisible);
  EXPECT_EQ(box.GetNotesLeft(), 5);

  // Notes 0.2 s apart from 0.2 s into the play; the rest of 0.9 s ends the play with a
  // note still to come.
  const struct
  {
    float dt;
    size_t notes;
    int state;
  } play[] = {
    {0.1f, 0, kJukeBoxPlaying}, {0.1f, 1, kJukeBoxPlaying}, {0.25f, 2, kJukeBoxPlaying},
    {0.25f, 3, kJukeBoxPlaying}, {0.25f, 4, kJukeBoxReady},   {0.25f, 4, kJukeBoxReady},
  };
  for (const auto& frame : play)
  {
    box.Update(frame.dt);
    EXPECT_EQ(Notes(), frame.notes);
    EXPECT_EQ(box.GetState(), frame.state);
  }
  EXPECT_TRUE(box.GetGlow()->mVisible);
  EXPECT_FLOAT_EQ(box.GetTimer(), 1.0f);
  EXPECT_EQ(box.GetProgressFrame(), 0);
}

TEST_F(GVJukeBoxTest, AnAbandonedTuningStartsOverNextTime)
{
  TGVJukeBox box;
  box.SetState(kJukeBoxReady);
  ASSERT_TRUE(Tune(box));
  box.Update(0.5f);
  LevelCheck(box, false);
  EXPECT_EQ(box.GetState(), kJukeBoxReady);
  EXPECT_FLOAT_EQ(box.GetTimer(), 1.0f);
  EXPECT_FALSE(box.GetProgressBar()->mVisible);
  EXPECT_EQ(box.GetProgressFrame(), 0);
  ASSERT_TRUE(Tune(box));
  box.Update(0.75f);
  EXPECT_EQ(box.GetState(), kJukeBoxTuning);
}

// A bar of one frame (the headless case) never gets an endless step: one step of the
// whole tune time, and the bar stays on its only frame.
TEST_F(GVJukeBoxTest, AOneFrameBarHasAFiniteStep)
{
  TGVJukeBox box;
  ASSERT_EQ(box.GetProgressBar()->GetNumFrames(), 1);
  box.SetState(kJukeBoxReady);
  EXPECT_FLOAT_EQ(box.FrameStep(), 1.0f);
  EXPECT_FLOAT_EQ(box.GetFrameStepTimer(), 1.0f);
  ASSERT_TRUE(Tune(box));
  for (int frame = 0; frame < 5; ++frame)
  {
    box.Update(0.25f);
    EXPECT_EQ(box.GetProgressFrame(), 0);
    EXPECT_LE(box.GetFrameStepTimer(), 1.0f);
  }
  EXPECT_EQ(box.GetState(), kJukeBoxTuned);
}

// With the real bar of N frames it advances one frame every tune time / (N - 1), never
// more than one frame per update.
TEST_F(GVJukeBoxTest, TheBarStepsThroughItsFrames)
{
  if (leveltest::ResourcesDir().empty()) GTEST_SKIP() << "no generated resources folder";
  TResourceManager::GetInstance()->AddAnimTexture(TGVJukeBox::kBarTexture, false);
  Layout("2", "0.5");
  TGVJukeBox box;
  const int frames = box.GetProgressBar()->GetNumFrames();
  ASSERT_GT(frames, 2);
  box.SetState(kJukeBoxReady);
  const float step = box.FrameStep();
  EXPECT_FLOAT_EQ(step, 2.0f / float(frames - 1));
  ASSERT_TRUE(Tune(box));
  // One big frame advances one bar frame only.
  box.Update(step * 2.5f);
  EXPECT_EQ(box.GetProgressFrame(), 1);
  EXPECT_EQ(box.GetProgressBar()->GetCurrentFrame(), 1);
  int last = 1;
  while (box.GetState() == kJukeBoxTuning)
  {
    box.Update(step / 4.0f);
    EXPECT_LE(box.GetProgressFrame() - last, 1);
    last = box.GetProgressFrame();
  }
  EXPECT_LE(last, frames - 1);
  EXPECT_GE(last, frames - 2);
}

TEST_F(GVJukeBoxTest, PlacementPicturesAndLayers)
{
  struct sCase
  {
    int counter;
    const char* texture;
  };
  const sCase cases[] = {
    {1, "restaurants/common/objects/jukebox/jukebox"},
    {2, "restaurants/common/objects/jukebox/jukebox02"},
  };
  for (const sCase& c : cases)
  {
    Record().upgjukebox = c.counter;
    EXPECT_EQ(TGVJukeBox::BodyTexture(), c.texture) << c.counter;
  }
  TGVJukeBox box;
  EXPECT_EQ(box.GetObjectID(), kObjJukeBox);
  EXPECT_AT(box.GetPosition(), 38, 150);
  EXPECT_AT(Translation(box.GetBody()), 38, 150);
  EXPECT_AT(Translation(box.GetGlow()), 38, 150);
  EXPECT_AT(Translation(box.GetProgressBack()), 38, 84);
  EXPECT_AT(Translation(box.GetProgressBar()), 38, 84);
  EXPECT_EQ(box.GetGlow()->mLayer, 200);
  EXPECT_EQ(box.GetBody()->mLayer, 201);
  EXPECT_EQ(box.GetProgressBack()->mLayer, 202);
  EXPECT_EQ(box.GetProgressBar()->mLayer, 203);
  EXPECT_EQ(box.mPointerSprite1->mLayer, 204 + 500);
  EXPECT_EQ(box.GetControlPoint().x, 2);
  EXPECT_EQ(box.GetProgressBar()->GetData()->mClock, TUtils::GetInstance()->mTimers[TUtils::kGameTimer].GetClock());
  for (const boost::shared_ptr<TSprite>& s : {box.GetBody(), box.GetGlow(), box.GetProgressBack(),
                                               boost::shared_ptr<TSprite>(box.GetProgressBar())})
    EXPECT_TRUE(OnPlayField(s));
  const TDrawSpec spec;
  EXPECT_TRUE(box.HitTest(TPoint{60, 190}, spec));
  EXPECT_FALSE(box.HitTest(TPoint{70, 190}, spec));
  box.SetLocked(true);
  EXPECT_FALSE(box.HitTest(TPoint{60, 190}, spec));
}

// The endless power-up: the new jukebox, built playing, takes over the state, timers,
// bar frame and notes to come.
TEST_F(GVJukeBoxTest, AReplacementTakesOverTheTuningOrThePlay)
{
  TGVJukeBox old;
  old.SetState(kJukeBoxReady);
  ASSERT_TRUE(Tune(old));
  old.Update(0.25f);
  Record().upgjukebox = 2;
  std::unique_ptr<TGVJukeBox> powered(new TGVJukeBox);
  TGVStation* replacement = powered.get();
  old.TransferState(replacement);
  EXPECT_EQ(powered->GetState(), kJukeBoxTuning);
  // Straight from playing into tuning: no glow.
  EXPECT_FALSE(powered->GetGlow()->mVisible);
  EXPECT_TRUE(powered->GetProgressBar()->mVisible);
  EXPECT_FLOAT_EQ(powered->GetTimer(), 0.75f);
  EXPECT_FLOAT_EQ(powered->GetFrameStepTimer(), old.GetFrameStepTimer());
  powered->Update(0.75f);
  EXPECT_EQ(powered->GetState(), kJukeBoxTuning);
  powered->Update(0.02f);
  EXPECT_EQ(powered->GetState(), kJukeBoxTuned);

  // A playing jukebox keeps the notes still to come.
  powered->SetState(kJukeBoxPlaying);
  powered->Update(0.2f);
  ASSERT_EQ(powered->GetNotesLeft(), 4);
  TGVJukeBox next;
  powered->TransferState(&next);
  EXPECT_EQ(next.GetNotesLeft(), 4);
  EXPECT_FLOAT_EQ(next.GetTimer(), powered->GetTimer());
}

TEST_F(GVJukeBoxTest, WithoutItsFileItStillWorks)
{
  Document(TGVJukeBox::kConfigFile, "");
  std::string log = Logged([this] {
    TGVJukeBox a;
    TGVJukeBox b;
    EXPECT_AT(a.GetPosition(), 0, 0);
    EXPECT_FALSE(a.HitTest(TPoint{0, 0}, TDrawSpec()));
    // Rest and tune times of 0: ready, tuned and playing again at the first updates
    // in which time passes, before any note.
    a.Update(0.02f);
    EXPECT_EQ(a.GetState(), kJukeBoxReady);
    EXPECT_FLOAT_EQ(a.FrameStep(), 0.0f);
    ASSERT_TRUE(Tune(a));
    a.Update(0.0f);
    EXPECT_EQ(a.GetState(), kJukeBoxTuning);
    a.Update(0.02f);
    EXPECT_EQ(a.GetState(), kJukeBoxTuned);
    a.SetState(kJukeBoxPlaying);
    a.Update(0.02f);
    EXPECT_EQ(a.GetState(), kJukeBoxReady);
    EXPECT_EQ(Notes(), 0u);
  });
  EXPECT_EQ(Count(log, "element jukebox is missing"), 1) << log;
}

// The jukebox in restaurant 1's level: the waitress tunes it and every waiting customer
// gets happier in the frame the tuning ends.
class GVJukeBoxLevelTest : public TRestaurantFixture
{
};

// The plain jukebox raises each waiting customer's mood by its jukebox_inc_mood_points
// (2 in the sample), the powered-up one by powered_jukebox_inc_mood_points (3).
TEST_F(GVJukeBoxLevelTest, TuningInTheLevelRaisesTheMoods)
{
  for (int counter : {1, 2})
  {
    SCOPED_TRACE(counter);
    Record().upgjukebox = counter;
    TGVLevel* level = MakeLevel();
    auto* box = dynamic_cast<TGVJukeBox*>(level->GetJukeBox());
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(StepUntil([box] { return box->GetState() == kJukeBoxReady; }, box->GetRestTime() + 1.0f));
    TGVCustomer* waiting = nullptr;
    auto firstWaiting = [&] {
      for (TGVCustomerGroup* group : level->GetQueue()->GetSlots())
        if (group)
          for (TGVCustomer* c : group->GetCustomers())
            if (c && c->GetState() == kCustomerWaitInQueue) return c;
      return static_cast<TGVCustomer*>(nullptr);
    };
    ASSERT_TRUE(StepUntil([&] { return (waiting = firstWaiting()) != nullptr; }, 60.0f));
    waiting->DecreaseMood(4);
    // Patience stands still, so only the music moves the mood.
    level->SetCustomersDenyDecreaseMood(true);
    const int mood = waiting->GetMood();
    ClearSounds();
    ASSERT_TRUE(ClickObject(box));
    ASSERT_TRUE(StepUntil([&] { return level->GetVessa()->GetState() == kVessaTune; }, 20.0f));
    EXPECT_EQ(box->GetState(), kJukeBoxTuning);
    EXPECT_EQ(CountSound(kWork), 1);
    ASSERT_TRUE(StepUntil([box] { return box->GetState() != kJukeBoxTuning; }, box->GetTuneTime() + 1.0f));
    EXPECT_EQ(box->GetState(), kJukeBoxPlaying);
    EXPECT_EQ(level->GetVessa()->GetState(), kVessaStand);
    EXPECT_EQ(CountSound(kMoodUp), 1);
    EXPECT_EQ(waiting->GetMood(), mood + (counter == 1 ? 2 : 3));
    EXPECT_TRUE(StepUntil([] { return TStorage<TGVFXNote, 0>::mHolder.size() > 0; }, 1.0f));
  }
}

// Sent elsewhere while tuning, she leaves it: the jukebox is ready again at the end of
// that frame and no mood rises.
TEST_F(GVJukeBoxLevelTest, AnAbandonedTuningInTheLevel)
{
  Record().upgjukebox = 1;
  TGVLevel* level = MakeLevel();
  auto* box = dynamic_cast<TGVJukeBox*>(level->GetJukeBox());
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(StepUntil([box] { return box->GetState() == kJukeBoxReady; }, box->GetRestTime() + 1.0f));
  ASSERT_TRUE(ClickObject(box));
  ASSERT_TRUE(StepUntil([box] { return box->GetState() == kJukeBoxTuning; }, 20.0f));
  ClearSounds();
  ASSERT_TRUE(ClickObject(level->GetTrashSt()));
  ASSERT_TRUE(StepUntil([box] { return box->GetState() != kJukeBoxTuning; }, box->GetTuneTime()));
  EXPECT_EQ(box->GetState(), kJukeBoxReady);
  EXPECT_EQ(box->GetProgressFrame(), 0);
  EXPECT_EQ(CountSound(kMoodUp), 0);
}

}  // namespace
