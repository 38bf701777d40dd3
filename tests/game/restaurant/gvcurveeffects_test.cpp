/*
 * Tests the curve-driven effects of a restaurant level: fly texts, hearts, noise puffs, notes and
 * snowflakes. The fixture builds small curve sets from XML text and registers them under a path,
 * and the tests then make effects either through the room contract or with a bare new. Each new
 * effect shows up in the storage of its own type, where the tests count it or fetch it. Frame()
 * then moves time on, after which sprite position, alpha and text box are compared with values
 * worked out from the curve. A curve set has to be registered before an effect names its path.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/gfx/renderer.h"
#include "foundation/bezierfunctionset.h"
#include "foundation/resourcemanager.h"
#include "foundation/spritetext.h"
#include "restaurant/gveffectcurve.h"
#include "restaurant/gvflytext.h"
#include "restaurant/gvfxhippieheart.h"
#include "restaurant/gvfxnoise.h"
#include "restaurant/gvfxnote.h"
#include "restaurant/gvfxsnowflake.h"
#include "restaurant/storage.h"
#include "restaurantfixture.h"

namespace {

using restauranttest::TRestaurantFixture;

// mHolder of each storage holds the live effects of that type. An effect made with new and no kept
// pointer is still found there, and it leaves when it ends or when DestroyEffects() runs.
typedef TStorage<TGVFlyText, 0> TFlyTexts;
typedef TStorage<TGVFXHippieHeart, 0> THearts;
typedef TStorage<TGVFXNoise, 0> TNoises;
typedef TStorage<TGVFXNote, 0> TNotes;
typedef TStorage<TGVFXSnowflake, 0> TSnowflakes;

// One straight curve from (x0, y0) to (x1, y1); CurveSet numbers the curves.
std::string Line(const char* name, float x0, float y0, float x1, float y1)
{
  // The zero anchors leave the curve without a bend, so the value changes in proportion to the
  // argument: from (0, 0) to (1, 10) it is 5 at 0.5. The # in both tags is a placeholder that
  // CurveSet has to replace before the text is parsed.
  return str::getFormatted(R"(<Curve# name="%s" point_count="2">
      <Point1 position_x="%g" position_y="%g" left_anchor_x="0" left_anchor_y="0" right_anchor_x="0" right_anchor_y="0"/>
      <Point2 position_x="%g" position_y="%g" left_anchor_x="0" left_anchor_y="0" right_anchor_x="0" right_anchor_y="0"/>
    </Curve#>)",
                           name, x0, y0, x1, y1)
    .c_str();
}

// Gives every test two ready curve sets, test_still.xml and test_line.xml, so that expected
// positions can be worked out by hand.
class GVCurveEffectsTest : public TRestaurantFixture
{
protected:
  void SetUp() override
  {
    TRestaurantFixture::SetUp();
    mContract = TGVRoomContract::GetInstance();
    ASSERT_NE(mContract, nullptr);
    // A still message: no offset, fully shown, one second long.
    CurveSet("config/curves/test_still.xml",
             Line("off_x", 0, 0, 1, 0) + Line("off_y", 0, 0, 1, 0) + Line("alpha", 0, 1, 1, 1));
    // Moving right and up while fading, over one second.
    CurveSet("config/curves/test_line.xml",
             Line("off_x", 0, 0, 1, 10) + Line("off_y", 0, 0, 1, -20) + Line("alpha", 0, 1, 1, 0));
    Tick();
  }

  // Registers a curve set under path without needing its contents on disk. The curves are taken by
  // value because the numbering edits the text in place.
  void CurveSet(const char* path, std::string curves)
  {
    int count = 0;
    // Numbers the tags from 1 in text order. Once "<Curve#" has become "<Curve1" it no longer
    // matches, so searching again from the same place finds the next curve. The first "</Curve#>"
    // still left belongs to the curve just opened, because earlier ones are already replaced.
    for (size_t at = curves.find("<Curve#"); at != std::string::npos; at = curves.find("<Curve#", at))
    {
      const std::string n = std::to_string(++count);
      curves.replace(at + 6, 1, n);
      curves.replace(curves.find("</Curve#>"), 9, "</Curve" + n + ">");
    }
    TResourceManager* resources = TResourceManager::GetInstance();
    // Whatever AddXml writes to stderr is captured and dropped. The capture has to be closed
    // before another begins, since only one can be active at a time.
    testing::internal::CaptureStderr();
    resources->AddXml(path);
    testing::internal::GetCapturedStderr();
    const std::string text = "<Curves count=\"" + std::to_string(count) + "\">" + curves + "</Curves>";
    // The document must hold the text before AddBSet runs, as the set is built from it.
    resources->GetXml(path)->ParseString(text.c_str());
    resources->AddBSet(path);
    // A mismatch here leaves only CurveSet; the calling test carries on, marked as failed.
    ASSERT_EQ(int(resources->GetBSet(path)->GetCurveCount()), count) << text;
  }

  // A frame of the level's effect walk.
  void Frame(unsigned ms = leveltest::kFrameMs)
  {
    // Tick takes milliseconds and UpdateEffects takes seconds, so 60 is passed on as 0.06. Both
    // get the same step, which keeps them together.
    Tick(ms);
    mContract->UpdateEffects(float(ms) / 1000.0f);
  }
  // Rounds up so that the frames cover at least the given time: 1 second at 60 ms is 16.67, hence
  // 17 frames.
  int Frames(float seconds, unsigned ms = leveltest::kFrameMs) { return int(std::ceil(seconds * 1000.0f / ms)); }
  // Sums the five storages, so an effect left over from an earlier step shows up whatever its
  // type.
  size_t Live()
  {
    return TFlyTexts::mHolder.size() + THearts::mHolder.size() + TNoises::mHolder.size() + TNotes::mHolder.size() +
           TSnowflakes::mHolder.size();
  }

  TGVRoomContract* mContract = nullptr;
};

// The curve sets the effects of a level use: each is loaded, has every channel its effect
// reads, and is short, so an effect made from it is gone soon after and never holds up
// the end of a level.
TEST_F(GVCurveEffectsTest, SampleCurveSetsEndTheirEffects)
{
  struct sSample
  {
    const char* path;
    std::vector<const char*> channels;
    std::function<void()> make;
  };
  const TVec2 at(400, 300);
  const std::vector<const char*> moved = {"off_x", "off_y", "alpha"};
  std::vector<sSample> samples;
  // Each lambda copies the path pointer and the position. The pointer stays good after the loop
  // because it refers to a string literal.
  for (const char* path : {"config/curves/fx_message.xml", "config/curves/fx_message_center.xml",
                           "config/curves/fx_message_left.xml", "config/curves/fx_message_right.xml",
                           "config/curves/fx_message_shop.xml"})
    samples.push_back({path, moved, [=] { mContract->CreateFlyText(900, "+10", at, path, TVec2(200, 200)); }});
  for (const char* path : {"config/curves/fx_hippie_heart1.xml", "config/curves/fx_hippie_heart2.xml",
                           "config/curves/fx_hippie_heart3.xml"})
    samples.push_back({path, moved, [=] { mContract->CreateHippieHeart(at, path); }});
  samples.push_back({TGVFXNote::kCurveFile, {"posX", "posY", "alpha"}, [] { new TGVFXNote; }});
  samples.push_back({TGVFXNoise::kCurveFile, {"off_x", "off_y", "alpha", "scale"}, [=] { mContract->CreateNoise(at, false); }});
  samples.push_back({TGVFXSnowflake::kCurveFile, {"posX", "posY", "alpha", "scale"}, [=] { new TGVFXSnowflake(at, 1.0f); }});

  // In seconds, the unit of the curve argument.
  const float kLongest = 5.0f;
  for (const sSample& sample : samples)
  {
    SCOPED_TRACE(sample.path);
    TBezierFunctionSet* set = TResourceManager::GetInstance()->GetBSet(sample.path);
    ASSERT_NE(set, nullptr);
    for (const char* channel : sample.channels) EXPECT_TRUE(set->HasCurve(channel)) << channel;
    const float span = set->GetMaxArgument() - set->GetMinArgument();
    // This has to stop the test, because Frames() turns the span into an int and that conversion
    // is undefined for an infinite or NaN value.
    ASSERT_TRUE(std::isfinite(span));
    EXPECT_GT(span, 0.0f);
    EXPECT_LE(span, kLongest);

    sample.make();
    // Exactly one also means that the previous sample has left nothing behind.
    ASSERT_EQ(Live(), 1u);
    // One frame of slack is allowed after the span has been covered.
    for (int i = 0; i < Frames(span) + 1 && Live() > 0; ++i) Frame();
    EXPECT_EQ(Live(), 0u);
    EXPECT_EQ(mContract->CountBlockingEffects(), 0);
  }
}

TEST_F(GVCurveEffectsTest, AnOverlongCurveStillEndsItsEffect)
{
  // The curve runs for 100 seconds, far longer than the effect may live. It has no off_y channel,
  // so the effect must also cope with that.
  CurveSet("config/curves/test_long.xml", Line("off_x", 0, 0, 100, 0) + Line("alpha", 0, 1, 100, 1));
  mContract->CreateFlyText(900, "+10", TVec2(400, 300), "config/curves/test_long.xml", TVec2(200, 200));
  std::string log = Logged([&] {
    // Rounding up adds less than one 60 ms frame, so this loop stops between 0.1 and 0.04 seconds
    // short of the limit and the text must still be there. The three frames after it add 0.18
    // seconds, which ends at least 0.08 seconds past the limit.
    for (int i = 0; i < Frames(TGVEffectCurve::kMaxLifetime - 0.1f, 60); ++i) Frame(60);
    EXPECT_EQ(mContract->CountBlockingEffects(), 1);
    for (int i = 0; i < 3; ++i) Frame(60);
  });
  EXPECT_EQ(mContract->CountBlockingEffects(), 0);
  // The message must come once over the whole run, not once a frame.
  EXPECT_EQ(Count(log, "test_long.xml runs past"), 1) << log;
}

TEST_F(GVCurveEffectsTest, OnlyMessagesHeartsAndNotesHoldUpTheEnd)
{
  mContract->CreateNoise(TVec2(1, 1), true);
  new TGVFXSnowflake(TVec2(1, 1), 1.0f);
  EXPECT_EQ(mContract->CountBlockingEffects(), 0);
  mContract->CreateFlyText(900, "a", TVec2(), "config/curves/test_still.xml", TVec2(10, 10));
  mContract->CreateHippieHeart(TVec2(), "config/curves/test_still.xml");
  new TGVFXNote;
  // One each for the text, the heart and the note; the puff and the snowflake are still alive but
  // add nothing.
  EXPECT_EQ(mContract->CountBlockingEffects(), 3);

  // The shared pointers keep the sprites alive after their effects are destroyed, so they can
  // still be looked up on the play field.
  std::vector<boost::shared_ptr<TSprite>> sprites;
  for (TGVFlyText* f : TFlyTexts::mHolder) sprites.push_back(f->GetSprite());
  for (TGVFXNoise* n : TNoises::mHolder) sprites.push_back(n->GetSprite());
  for (const auto& s : sprites) EXPECT_TRUE(OnPlayField(s));
  mContract->DestroyEffects();
  EXPECT_EQ(Live(), 0u);
  for (const auto& s : sprites) EXPECT_FALSE(OnPlayField(s));
}

TEST_F(GVCurveEffectsTest, StandStillWhileThePlayIsPaused)
{
  mContract->CreateHippieHeart(TVec2(100, 100), "config/curves/test_line.xml");
  TGVFXHippieHeart* heart = *THearts::mHolder.begin();
  Frame();
  const TVec2 before = Translation(heart->GetSprite());
  TUtils::GetInstance()->SetGamePause(true);
  // These frames last far longer than the one-second curve, so a heart that aged during the pause
  // would be gone.
  for (int i = 0; i < 200; ++i) Frame();
  EXPECT_EQ(THearts::mHolder.size(), 1u);
  EXPECT_AT(Translation(heart->GetSprite()), before.x, before.y);
  TUtils::GetInstance()->SetGamePause(false);
  // Enough frames for the rest of the curve, showing that the heart resumes after the pause.
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_TRUE(THearts::mHolder.empty());
}

TEST_F(GVCurveEffectsTest, CompleteAtOnceGoesInTheFirstFrame)
{
  // With a single point the first and last arguments are equal, so the curve has no duration at
  // all.
  CurveSet("config/curves/test_point.xml", R"(<Curve# name="alpha" point_count="1">
      <Point1 position_x="0.5" position_y="1" left_anchor_x="0" left_anchor_y="0" right_anchor_x="0" right_anchor_y="0"/>
    </Curve#>)");
  mContract->CreateFlyText(900, "a", TVec2(), "config/curves/test_point.xml", TVec2(10, 10));
  // A path for which no curve set was registered must behave the same way: the text is made, then
  // goes in the first frame.
  mContract->CreateFlyText(900, "b", TVec2(), "config/curves/no_such_set.xml", TVec2(10, 10));
  EXPECT_EQ(TFlyTexts::mHolder.size(), 2u);
  Frame();
  EXPECT_TRUE(TFlyTexts::mHolder.empty());
}

TEST_F(GVCurveEffectsTest, FlyTextBoxCentredOnItsPosition)
{
  TGVFlyText* text = new TGVFlyText(1000, "Goal!", TVec2(100, 50), "config/curves/test_still.xml", TVec2(201.7f, 41));
  // The fraction is cut off, not rounded: 201.7 gives 201.
  EXPECT_EQ(text->GetBoxWidth(), 201u);
  EXPECT_EQ(text->GetBoxHeight(), 41u);
  EXPECT_EQ(text->GetSprite()->mLayer, 1000);
  ASSERT_NE(text->GetSprite()->mTextGraphic, nullptr);
  EXPECT_TRUE(TSpriteHolder::GetInstance()->mNeedSort);
  Frame();
  // Half the odd width rounded down on both sides.
  const TRect r = text->GetSprite()->mTextRect;
  // 201 / 2 gives 100, so x runs from 100 - 100 to 100 + 100. 41 / 2 gives 20, so y runs from 50 -
  // 20 to 50 + 20. The drawn rectangle is therefore one unit smaller than the box each way.
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, 200);
  EXPECT_EQ(r.top, 30);
  EXPECT_EQ(r.bottom, 70);
  EXPECT_FLOAT_EQ(text->GetSprite()->mDrawSpec.mAlpha, 1.0f);

  // Negative and NaN sizes must become 0 before they are stored as unsigned, as converting them
  // directly is undefined. The rectangle then shrinks to the position itself.
  TGVFlyText* none = new TGVFlyText(900, "x", TVec2(10, 20), "config/curves/test_still.xml", TVec2(-5, NAN));
  EXPECT_EQ(none->GetBoxWidth(), 0u);
  EXPECT_EQ(none->GetBoxHeight(), 0u);
  Frame();
  EXPECT_EQ(none->GetSprite()->mTextRect.left, 10);
  EXPECT_EQ(none->GetSprite()->mTextRect.right, 10);
}

TEST_F(GVCurveEffectsTest, HeartFollowsItsCurveFromTheFirstDraw)
{
  TGVFXHippieHeart* heart = new TGVFXHippieHeart(TVec2(100, 200), "config/curves/test_line.xml");
  EXPECT_EQ(heart->GetSprite()->mLayer, TGVFXHippieHeart::kLayer);
  // Checked before any frame has run: the constructor already applies the curve's start, so the
  // heart is never drawn at a default place.
  EXPECT_AT(Translation(heart->GetSprite()), 100, 200);
  EXPECT_FLOAT_EQ(heart->GetSprite()->mDrawSpec.mAlpha, 1.0f);
  // 25 frames make half a second, half of the curve: x is 100 + 5, y is 200 - 10 and alpha is 0.5.
  for (int i = 0; i < 25; ++i) Frame();
  EXPECT_NEAR(Translation(heart->GetSprite()).x, 105, 0.1);
  EXPECT_NEAR(Translation(heart->GetSprite()).y, 190, 0.2);
  EXPECT_NEAR(heart->GetSprite()->mDrawSpec.mAlpha, 0.5, 0.01);
}

TEST_F(GVCurveEffectsTest, LeftNoisePuffIsTheRightOneMirrored)
{
  TGVFXNoise* right = new TGVFXNoise(TVec2(300, 300), true);
  TGVFXNoise* left = new TGVFXNoise(TVec2(300, 300), false);
  EXPECT_EQ(right->GetSprite()->mDrawSpec.mFlags & TDrawSpec::kDrawFlipV, 0u);
  EXPECT_NE(left->GetSprite()->mDrawSpec.mFlags & TDrawSpec::kDrawFlipV, 0u);
  for (int i = 0; i < 10; ++i) Frame();
  const TVec2 r = Translation(right->GetSprite()) - TVec2(300, 300);
  const TVec2 l = Translation(left->GetSprite()) - TVec2(300, 300);
  // Makes sure the puff has really moved, since two zero offsets would pass the comparison below
  // without proving anything.
  EXPECT_GT(std::fabs(r.x), 1.0f);
  // The offset is negated on both axes, not just sideways.
  EXPECT_FLOAT_EQ(l.x, -r.x);
  EXPECT_FLOAT_EQ(l.y, -r.y);
  const TMat3& m = right->GetSprite()->mDrawSpec.mMatrix;
  // The scale is positive, equal on both axes and the same for both puffs, so the mirroring of the
  // picture rests on the draw flag and not on a negative scale.
  EXPECT_GT(m.row[0].x, 0.0f);
  EXPECT_FLOAT_EQ(m.row[0].x, m.row[1].y);
  EXPECT_FLOAT_EQ(left->GetSprite()->mDrawSpec.mMatrix.row[0].x, m.row[0].x);
}

TEST_F(GVCurveEffectsTest, NotesDriftBothWaysBelowTheirLimit)
{
  int leftward = 0;
  const int kNotes = 200;
  for (int i = 0; i < kNotes; ++i)
  {
    TGVFXNote* note = new TGVFXNote;
    EXPECT_LT(std::fabs(note->GetDrift()), TGVFXNote::kMaxDrift);
    EXPECT_FLOAT_EQ(note->GetSprite()->mDrawSpec.mAlpha, 0.0f);
    leftward += note->GetDrift() < 0;
  }
  // Drift is random, so only a wide range is asked for: more than 50 and fewer than 150 of the 200
  // notes go left.
  EXPECT_GT(leftward, kNotes / 4);
  EXPECT_LT(leftward, kNotes * 3 / 4);
  mContract->DestroyEffects();

  // Each note at its own constant speed beside the curve's screen position.
  TGVFXNote* note = new TGVFXNote;
  TGVFXNote* other = new TGVFXNote;
  for (int i = 0; i < 20; ++i) Frame();
  const float dx = Translation(note->GetSprite()).x - Translation(other->GetSprite()).x;
  // Subtracting the two positions cancels the curve they share and leaves only the drift. 20
  // frames make 0.4 seconds, so drifts that differ by 5 put the notes 2 apart.
  EXPECT_NEAR(dx, (note->GetDrift() - other->GetDrift()) * 0.4f, 0.05f);
  EXPECT_FLOAT_EQ(Translation(note->GetSprite()).y, Translation(other->GetSprite()).y);
}

TEST_F(GVCurveEffectsTest, SnowflakesTurnOneCurveAroundTheStation)
{
  const TVec2 centre(500, 300);
  std::vector<TGVFXSnowflake*> flakes;
  // 1.0471976 is a third of pi, so six flakes divide the full circle evenly.
  for (int k = 1; k <= 6; ++k) flakes.push_back(new TGVFXSnowflake(centre, float(k) * 1.0471976f));
  for (TGVFXSnowflake* f : flakes)
  {
    EXPECT_EQ(f->GetSprite()->mDrawSpec.mBlendMode, TRenderer::kBlendAdditive);
    EXPECT_FLOAT_EQ(f->GetSprite()->mDrawSpec.mAlpha, 0.0f);
    EXPECT_EQ(f->GetSprite()->mLayer, TGVFXSnowflake::kLayer);
  }
  for (int i = 0; i < 20; ++i) Frame();
  const TVec2 first = Translation(flakes[0]->GetSprite()) - centre;
  const float radius = std::sqrt(first.x * first.x + first.y * first.y);
  // At the centre itself an angle would mean nothing, so the flakes must have moved out before
  // their directions are compared.
  ASSERT_GT(radius, 1.0f);
  for (size_t k = 1; k < flakes.size(); ++k)
  {
    const TVec2 p = Translation(flakes[k]->GetSprite()) - centre;
    const TVec2 q = Translation(flakes[k - 1]->GetSprite()) - centre;
    EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y), radius, 0.01f);
    // Each flake lies 60 degrees on from the one before, turning clockwise on screen.
    const float turn = std::atan2(q.x * p.y - q.y * p.x, q.x * p.x + q.y * p.y);
    // atan2 of the cross and dot products gives the signed angle from q to p, whatever their
    // distance from the centre, so the order of the flakes is checked as well as their spacing.
    EXPECT_NEAR(turn, -1.0471976f, 1e-3f);
  }
}

}  // namespace
