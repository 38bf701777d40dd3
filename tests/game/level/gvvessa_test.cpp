// The waitress on the play field: her configuration, the click queue, planning, walking
// along the turning points, the frames a click costs, her states and animations, and the
// targets she cannot reach.

#include "vessafixture.h"

#include <algorithm>

#include "core/gfx/animatedsprite.h"
#include "core/gfx/drawspec.h"

namespace {

using namespace vessatest;
using C = TGVItemCodes;

sItemInfo E()
{
  return sItemInfo::Empty();
}

TVec2 Centre(int x, int y)
{
  return TGVGameObject::CalcNetToScreen(TPoint{x, y});
}

// Where the sprite is drawn, read from the translation row of its matrix. This is not the same as
// GetPosition(): at the start it lies 40 pixels above her.
TVec2 SpriteAt(TTestVessa& vessa)
{
  const TSprite& sprite = *vessa.GetSprite();
  return TVec2(sprite.mDrawSpec.mMatrix.row[2].x, sprite.mDrawSpec.mMatrix.row[2].y);
}

class VessaConfig : public TVessaTest
{
};

TEST_F(VessaConfig, ReadsSpeedsOffsetsAndLayers)
{
  Make();
  EXPECT_EQ(mVessa->GetObjectID(), kObjVessa);
  EXPECT_FLOAT_EQ(mVessa->GetSpeed(), 256);
  EXPECT_FLOAT_EQ(mVessa->GetUpgradedSpeed(), 384);
  // Offsets: the state's own x times hand_pos_off_x, and hand_pos_off_y.
  EXPECT_FLOAT_EQ(mVessa->GetHandOffset(kVessaStand, TGVVessa::kRightHand).x, 20);
  EXPECT_FLOAT_EQ(mVessa->GetHandOffset(kVessaStand, TGVVessa::kLeftHand).x, -20);
  EXPECT_FLOAT_EQ(mVessa->GetHandOffset(kVessaRunLeft, TGVVessa::kRightHand).x, -12);
  EXPECT_FLOAT_EQ(mVessa->GetHandOffset(kVessaRunRight, TGVVessa::kLeftHand).x, -10);
  EXPECT_FLOAT_EQ(mVessa->GetHandOffset(kVessaRunDown, TGVVessa::kLeftHand).y, -30);

  // She starts standing, empty-handed, at her start cell, drawn on the upper layer.
  const TVec2 start = Centre(19, 14);
  EXPECT_FALSE(mVessa->GetPosition() != start);
  EXPECT_EQ(mVessa->GetState(), kVessaStand);
  EXPECT_EQ(mVessa->ItemCount(), 0);
  EXPECT_FALSE(SpriteAt(*mVessa) != start + TVec2(0, -40));
  EXPECT_EQ(mVessa->GetSprite()->mLayer, 40);
  ASSERT_EQ(mHands.size(), 2u);
  EXPECT_FALSE(mHands[0]->GetPosition() != start + TVec2(20, -30));
  EXPECT_FALSE(mHands[1]->GetPosition() != start + TVec2(-20, -30));
  // What she holds is drawn one layer above her, 41 over 40, and keeps that distance when she
  // changes layers.
  EXPECT_EQ(mHands[0]->mPointerSprite1->mLayer, 41);
  // The sprite is on the play field once, until she goes.
  TSpriteHolder* holder = TSpriteHolder::GetInstance();
  EXPECT_EQ(std::count(holder->mSprites.begin(), holder->mSprites.end(), mVessa->GetSprite()), 1);
  // This copy keeps the sprite alive after she is gone, so the search in the holder compares with
  // a valid pointer whose address no other object can have taken over.
  boost::shared_ptr<TSprite> sprite = mVessa->GetSprite();
  mLog += Logged([&] { mVessa.reset(); });
  EXPECT_EQ(std::count(holder->mSprites.begin(), holder->mSprites.end(), sprite), 0);
}

TEST_F(VessaConfig, TheUpgradeGivesTheUpgradedSpeedItself)
{
  Make();
  mVessa->Upgrade();
  // The configured 384 replaces the 256; it is neither added nor used as a factor, so a second
  // upgrade changes nothing.
  EXPECT_FLOAT_EQ(mVessa->GetSpeed(), 384);
  mVessa->Upgrade();
  EXPECT_FLOAT_EQ(mVessa->GetSpeed(), 384);
}

TEST_F(VessaConfig, AMissingElementReadsAsZeroWithOneLogLine)
{
  Configure("<other speed=\"100\"/>");
  Make();
  EXPECT_EQ(Count(mLog, "c_vessa.xml"), 1) << mLog;
  EXPECT_EQ(mVessa->GetSpeed(), 0);
  EXPECT_EQ(mVessa->GetHandOffset(kVessaStand, TGVVessa::kRightHand).x, 0);
  Step(3);

  mLog.clear();
  // Here the element exists but its left part does not. The empty up and down cost no log line,
  // the missing left costs one, and its offset reads as 0 while the others still count: 2 * 3 = 6
  // standing and 2 * 4 = 8 to the right.
  Configure("<vessa speed=\"100\" hand_pos_off_x=\"2\"><stand right_hand_pos_off_x=\"3\"/><up/><down/>"
            "<right left_hand_pos_off_x=\"4\"/></vessa>");
  Make();
  EXPECT_EQ(Count(mLog, "c_vessa.xml"), 1) << mLog;
  EXPECT_EQ(Count(mLog, "left is missing"), 1) << mLog;
  EXPECT_FLOAT_EQ(mVessa->GetSpeed(), 100);
  EXPECT_FLOAT_EQ(mVessa->GetHandOffset(kVessaStand, TGVVessa::kRightHand).x, 6);
  EXPECT_FLOAT_EQ(mVessa->GetHandOffset(kVessaRunLeft, TGVVessa::kRightHand).x, 0);
  EXPECT_FLOAT_EQ(mVessa->GetHandOffset(kVessaRunRight, TGVVessa::kLeftHand).x, 8);
}

TEST_F(VessaConfig, WithoutAPathNodeEveryCellIsBlocked)
{
  Make(false);
  EXPECT_EQ(Count(mLog, "no element path"), 1) << mLog;
  EXPECT_FALSE(mVessa->GetWalkGrid().IsWalkable(TGVVessa::kStartCell));
}

class VessaAnimations : public TVessaTest
{
};

TEST_F(VessaAnimations, TheStateAndTheFullHandsChooseOneOfSixteen)
{
  Make();
  // Rows follow the state numbers, columns the number of full hands. Both sideways states share
  // run_r; the left one is the same picture flipped, which the flag check below covers.
  const char* const names[5][3] = {
    {"vessa/stand", "vessa/stand1", "vessa/stand2"}, {"vessa/run_u", "vessa/run_u1", "vessa/run_u2"},
    {"vessa/run_d", "vessa/run_d1", "vessa/run_d2"}, {"vessa/run_r", "vessa/run_r1", "vessa/run_r2"},
    {"vessa/run_r", "vessa/run_r1", "vessa/run_r2"},
  };
  const sItemInfo holds[3][2] = {{E(), E()}, {Item(6), E()}, {Item(6), Item(9)}};
  for (int full = 0; full < 3; ++full)
  {
    // The round before ended in kVessaRunRight, so kVessaStand at the start of this one is a real
    // state change and picks up the new load.
    Hold(holds[full][0], holds[full][1]);
    // What she carries shows only from the next state change.
    for (int state = kVessaStand; state <= kVessaRunRight; ++state)
    {
      mVessa->SetState(state);
      EXPECT_EQ(mVessa->GetState(), state);
      EXPECT_STREQ(mVessa->GetAnimationName(), names[state][full]) << state << " " << full;
      EXPECT_EQ(mVessa->GetSprite()->mDrawSpec.mFlags, state == kVessaRunLeft ? unsigned(TDrawSpec::kDrawFlipH) : 0u);
    }
  }
  // Tuning has one animation whatever she carries. Both hands are full at this point, so they are
  // hidden rather than empty, and the next state shows them again.
  mVessa->SetState(kVessaTune);
  EXPECT_STREQ(mVessa->GetAnimationName(), "vessa/tune");
  EXPECT_EQ(mVessa->GetSprite()->mDrawSpec.mFlags, 0u);
  EXPECT_FALSE(mHands[0]->mVisible);
  mVessa->SetState(kVessaRunLeft);
  EXPECT_TRUE(mHands[0]->mVisible);
  EXPECT_TRUE(mHands[1]->mVisible);

  // Neither kVessaUnset nor 7 can be entered: each logs one line and leaves the state as it was.
  std::string log = Logged([&] {
    mVessa->SetState(kVessaUnset);
    mVessa->SetState(7);
  });
  EXPECT_EQ(Count(log, "\n"), 2);
  EXPECT_EQ(mVessa->GetState(), kVessaRunLeft);
}

TEST_F(VessaAnimations, TheSecondLayerBelowTheMiddleOfTheScreen)
{
  Make();
  // Cell row 21 puts her sprite's centre at 304.
  TFakeObject* low = Dispenser(C::kItemDessert, TPoint{19, 21});
  mVessa->AddObject(low);
  ASSERT_GE(StepUntilIdle(), 0);
  EXPECT_FLOAT_EQ(SpriteAt(*mVessa).y, 304);
  EXPECT_EQ(mVessa->GetSprite()->mLayer, 60);
  EXPECT_EQ(mHands[1]->mPointerSprite1->mLayer, 61);
  // One row is 16 pixels, so in row 20 her sprite is at 288 and back on the upper layer. The
  // switch lies between the two rows.
  TFakeObject* high = Dispenser(C::kItemDessert, TPoint{19, 20});
  mVessa->AddObject(high);
  ASSERT_GE(StepUntilIdle(), 0);
  EXPECT_EQ(mVessa->GetSprite()->mLayer, 40);
}

class VessaQueue : public TVessaTest
{
};

TEST_F(VessaQueue, ClicksQueueWithTheirMarkersUnlessSheIsLockedAndBusy)
{
  Make();
  TFakeObject* a = Dispenser(C::kItemCoffee, TPoint{25, 14});
  TFakeObject* b = Dispenser(C::kItemDessert, TPoint{25, 14});
  mVessa->AddObject(nullptr);
  EXPECT_TRUE(mVessa->GetQueue().empty());
  // The lock alone does not refuse clicks; it does so only while she has a target, which the next
  // Step takes from the queue.
  mVessa->mLocked = true;
  mVessa->AddObject(a);
  EXPECT_EQ(mVessa->GetQueue().size(), 1u);
  EXPECT_TRUE(a->GetPointer());
  Step();
  EXPECT_EQ(mVessa->GetTarget(), a);
  // Locked with a target, a click is dropped without a marker.
  mVessa->AddObject(b);
  EXPECT_TRUE(mVessa->GetQueue().empty());
  EXPECT_FALSE(b->GetPointer());
  mVessa->mLocked = false;
  mVessa->AddObject(b);
  EXPECT_EQ(mVessa->GetQueue().size(), 1u);
}

// Both clicks count although they name the same object: each gets a marker of its own and one
// hand-over, the first filling the right hand and the second the left.
TEST_F(VessaQueue, AnObjectQueuedTwiceIsServedTwice)
{
  Make();
  TFakeObject* dessert = Dispenser(C::kItemDessert, TPoint{21, 14});
  mVessa->AddObject(dessert);
  mVessa->AddObject(dessert);
  EXPECT_TRUE(dessert->mPointerSprite1->mVisible);
  EXPECT_TRUE(dessert->mPointerSprite2->mVisible);
  ASSERT_GE(StepUntilIdle(), 0);
  EXPECT_EQ(dessert->mGiven.size(), 2u);
  EXPECT_TRUE(Same(Right(), Item(9)));
  EXPECT_TRUE(Same(Left(), Item(9)));
  EXPECT_FALSE(dessert->GetPointer());
}

// The three frames are planning, reaching the end of the path, and the hand-over. The path has one
// point even though she is already there, so this case goes through the same stages as a walk.
TEST_F(VessaQueue, ATargetOnHerOwnCellCostsThreeFrames)
{
  Make();
  TFakeObject* dessert = Dispenser(C::kItemDessert);
  mVessa->AddObject(dessert);
  Step();
  EXPECT_EQ(mVessa->GetTarget(), dessert);
  ASSERT_EQ(mVessa->GetPath().size(), 1u);
  EXPECT_TRUE(dessert->GetPointer());
  Step();
  EXPECT_TRUE(mVessa->GetPath().empty());
  EXPECT_EQ(mVessa->GetState(), kVessaStand);
  EXPECT_TRUE(dessert->mGiven.empty());
  Step();
  EXPECT_EQ(dessert->mGiven.size(), 1u);
  EXPECT_EQ(mVessa->GetTarget(), nullptr);
  EXPECT_FALSE(dessert->GetPointer());
  // The hand-over picks the standing animation for what she now carries.
  EXPECT_STREQ(mVessa->GetAnimationName(), "vessa/stand1");
  EXPECT_FALSE(mHands[0]->GetPosition() != Centre(19, 14) + TVec2(20, -30));
}

TEST_F(VessaQueue, ReplacedObjectsAreServedInTheirPlace)
{
  Make();
  TFakeObject* old = Dispenser(C::kItemCoffee, TPoint{22, 14});
  TFakeObject* other = Dispenser(C::kItemDessert, TPoint{22, 14});
  TFakeObject* replacement = Dispenser(C::kItemCoffee, TPoint{22, 14});
  mVessa->AddObject(old);
  mVessa->AddObject(other);
  mVessa->AddObject(old);
  // This Step makes old the target and leaves other and old in the queue, so the replacement has
  // to go into both places. With two visits still to come it shows both markers.
  Step();
  ASSERT_EQ(mVessa->GetTarget(), old);
  mVessa->ReplaceObject(old, replacement);
  EXPECT_EQ(mVessa->GetTarget(), replacement);
  EXPECT_EQ(mVessa->GetQueue().back(), replacement);
  EXPECT_TRUE(replacement->mPointerSprite2->mVisible);
  // Without a replacement the object is forgotten.
  mVessa->ReplaceObject(other, nullptr);
  EXPECT_EQ(mVessa->GetQueue().size(), 1u);
  ASSERT_GE(StepUntilIdle(), 0);
  EXPECT_EQ(replacement->mGiven.size(), 2u);
  EXPECT_TRUE(old->mGiven.empty());
  EXPECT_TRUE(other->mGiven.empty());
}

class VessaWalk : public TVessaTest
{
};

// Four cells of 16 pixels take 20 frames in all: one to plan, one to turn, 16 to walk, one to
// notice the goal and one to hand over.
TEST_F(VessaWalk, AStraightWalkStandsAFrameAndNeverPassesTheGoal)
{
  Make();
  TFakeObject* dessert = Dispenser(C::kItemDessert, TPoint{23, 14});
  mVessa->AddObject(dessert);
  Step();
  ASSERT_EQ(mVessa->GetPath().size(), 1u);
  EXPECT_EQ(mVessa->GetState(), kVessaStand);
  // The first frame of a segment turns her without moving her.
  Step();
  EXPECT_EQ(mVessa->GetState(), kVessaRunRight);
  EXPECT_STREQ(mVessa->GetAnimationName(), "vessa/run_r");
  EXPECT_FLOAT_EQ(mVessa->GetPosition().x, Centre(19, 14).x);
  // 64 pixels at 4 a frame: the frame that lands on the goal does not yet count it reached.
  float last = mVessa->GetPosition().x;
  for (int frame = 0; frame < 16; ++frame)
  {
    Step();
    EXPECT_FLOAT_EQ(mVessa->GetPosition().x, last + 4);
    last = mVessa->GetPosition().x;
    EXPECT_EQ(mVessa->GetState(), kVessaRunRight);
  }
  Step();
  EXPECT_FALSE(mVessa->GetPosition() != Centre(23, 14));
  EXPECT_EQ(mVessa->GetState(), kVessaStand);
  EXPECT_TRUE(dessert->mGiven.empty());
  Step();
  EXPECT_EQ(dessert->mGiven.size(), 1u);
}

TEST_F(VessaWalk, AtATurnSheSnapsToTheCornerAndStartsTheNextSegmentAFrameLater)
{
  Make();
  TFakeObject* dessert = Dispenser(C::kItemDessert, TPoint{17, 16});
  mVessa->AddObject(dessert);
  std::vector<int> states;
  std::vector<TVec2> positions;
  // The limit of 40 ends the loop even if the hand-over never comes; the check of the frame count
  // below then fails.
  for (int frame = 0; frame < 40 && dessert->mGiven.empty(); ++frame)
  {
    Step();
    states.push_back(mVessa->GetState());
    positions.push_back(mVessa->GetPosition());
  }
  // Plan, turn left, 32 pixels in 9 frames, turn down at the corner, 9 frames, hand-over.
  ASSERT_EQ(states.size(), 1u + 1 + 9 + 1 + 9 + 1);
  // The indexes follow from those 22 frames: 0 plans, 1 turns left, 2 to 10 walk to the corner, 11
  // turns down, 12 to 20 walk to the goal and 21 hands over.
  EXPECT_EQ(states[1], kVessaRunLeft);
  EXPECT_EQ(mVessa->GetSprite()->mDrawSpec.mFlags, 0u);
  EXPECT_FALSE(positions[10] != Centre(17, 14));
  EXPECT_EQ(states[10], kVessaRunLeft);
  EXPECT_EQ(states[11], kVessaRunDown);
  EXPECT_FALSE(positions[11] != Centre(17, 14));
  EXPECT_FALSE(positions[20] != Centre(17, 16));
  EXPECT_EQ(states[20], kVessaStand);
  // No frame may overshoot: she never gets left of the corner or below the goal.
  for (const TVec2& p : positions)
  {
    EXPECT_GE(p.x, Centre(17, 14).x);
    EXPECT_LE(p.y, Centre(17, 16).y);
  }
}

TEST_F(VessaWalk, ASpeedThatJumpsPastATurningPointSnapsToIt)
{
  // At this speed one frame covers far more than the 176 pixels to the corner.
  Configure("<vessa speed=\"100000\"/>");
  Make();
  TFakeObject* dessert = Dispenser(C::kItemDessert, TPoint{30, 20});
  mVessa->AddObject(dessert);
  // The six frames are plan, turn, corner, turn, goal and hand-over. Jumping past a point counts
  // as reaching it in the same frame, so the extra frame of an exact landing does not occur.
  const TVec2 expected[] = {Centre(19, 14), Centre(19, 14), Centre(30, 14), Centre(30, 14), Centre(30, 20),
                            Centre(30, 20)};
  for (const TVec2& at : expected)
  {
    Step();
    EXPECT_FALSE(mVessa->GetPosition() != at) << mVessa->GetPosition().x << "," << mVessa->GetPosition().y;
  }
  EXPECT_EQ(dessert->mGiven.size(), 1u);
}

TEST_F(VessaWalk, AnUnreachableTargetIsDroppedWithTheQueueAndOneLogLine)
{
  Make();
  // A wall from top to bottom between her and the target.
  for (int y = 0; y < TGVWalkGrid::kHeight; ++y) mVessa->GetWalkGrid().SetWalkable(TPoint{25, y}, false);
  // The object near lies on her side of the wall and could be served, yet it goes as well, because
  // a target without a path empties the whole queue.
  TFakeObject* far = Dispenser(C::kItemDessert, TPoint{30, 14});
  TFakeObject* near = Dispenser(C::kItemCoffee, TPoint{20, 14});
  mVessa->AddObject(far);
  mVessa->AddObject(near);
  std::string log = Logged([&] { Step(); });
  EXPECT_EQ(Count(log, "\n"), 1) << log;
  EXPECT_EQ(Count(log, "no path"), 1) << log;
  EXPECT_EQ(mVessa->GetTarget(), nullptr);
  EXPECT_TRUE(mVessa->GetQueue().empty());
  EXPECT_FALSE(far->GetPointer());
  EXPECT_FALSE(far->mPointerSprite1->mVisible);
  EXPECT_FALSE(near->GetPointer());
  Step(10);
  // Nothing was handed over from where she stands.
  EXPECT_EQ(far->mCalls, 0);
  EXPECT_TRUE(far->mGiven.empty());
  EXPECT_EQ(near->mCalls, 0);
  EXPECT_EQ(mVessa->ItemCount(), 0);
  EXPECT_FALSE(mVessa->GetPosition() != Centre(19, 14));

  // An object with no control point is just as unreachable.
  TFakeObject* nowhere = Object(kObjCook);
  mVessa->AddObject(nowhere);
  // One line in three steps: the object is dropped at once, not tried again each frame.
  log = Logged([&] { Step(3); });
  EXPECT_EQ(Count(log, "no path"), 1) << log;
  EXPECT_EQ(nowhere->mCalls, 0);
}

TEST_F(VessaWalk, WithEveryCellBlockedOnlyHerNeighbourIsReached)
{
  Make(false);
  // All cells are blocked, hers and the target's included, but a goal right beside her needs no
  // free cell in between.
  TFakeObject* next = Dispenser(C::kItemDessert, TPoint{20, 14});
  mVessa->AddObject(next);
  ASSERT_GE(StepUntilIdle(), 0);
  EXPECT_EQ(next->mGiven.size(), 1u);
  EXPECT_FALSE(mVessa->GetPosition() != Centre(20, 14));
}

TEST_F(VessaWalk, TuningLastsWhileSheStandsAndEndsWithTheNextHandOver)
{
  Make();
  TFakeObject* jukebox = Object(kObjJukeBox, E(), [](sItemInfo&, sItemInfo&, bool) { return true; });
  jukebox->SetControlPoint(TGVVessa::kStartCell);
  mVessa->AddObject(jukebox);
  Step(3);
  EXPECT_EQ(mVessa->GetState(), kVessaTune);
  EXPECT_EQ(jukebox->mCalls, 1);

  TFakeObject* dessert = Dispenser(C::kItemDessert);
  mVessa->AddObject(dessert);
  // Two of the three frames pass without ending the tuning, although she otherwise changes to
  // standing at the end of a path. Only the hand-over in the third frame ends it.
  Step(2);
  EXPECT_EQ(mVessa->GetState(), kVessaTune);
  Step();
  EXPECT_EQ(mVessa->GetState(), kVessaStand);
  EXPECT_EQ(dessert->mGiven.size(), 1u);

  // Walking away from the jukebox ends the tuning at the first segment.
  mVessa->AddObject(jukebox);
  Step(3);
  ASSERT_EQ(mVessa->GetState(), kVessaTune);
  // The target is straight below, so after the planning frame the turn into the first segment sets
  // kVessaRunDown, which also brings back the hands hidden by the tuning. The right one still
  // holds the dessert.
  TFakeObject* away = Dispenser(C::kItemCoffee, TPoint{19, 18});
  mVessa->AddObject(away);
  Step(2);
  EXPECT_EQ(mVessa->GetState(), kVessaRunDown);
  EXPECT_TRUE(mHands[0]->mVisible);
  EXPECT_TRUE(Same(mHands[0]->GetItem(), Item(9)));
}

}  // namespace
