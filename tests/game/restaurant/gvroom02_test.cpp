/*
 * Checks the rooms of restaurants 2 to 5, and above all the street life of restaurant 2: birds
 * that share a graph of perches and cars that come on a timer. The fixture enters a world by level
 * number and registers an interior, a graph and a bird file, which has to happen before a room is
 * built. Tick moves the game clock that birds and cars travel by, while the step given to Update
 * runs the car timer, so most frame loops call both. Birds and cars live in static stores and the
 * perches they hold in one shared swarm, so tests read those directly and TearDown has to empty
 * them.
 */
#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "core/gfx/animatedsprite.h"
#include "core/gfx/texture.h"
#include "foundation/resourcemanager.h"
#include "foundation/spritetext.h"
#include "restaurant/gvbirdswarm.h"
#include "restaurant/gvfxbird.h"
#include "restaurant/gvfxcar.h"
#include "restaurant/gvroom01.h"
#include "restaurant/gvroom02.h"
#include "restaurant/gvroom04.h"
#include "restaurant/gvroom05.h"
#include "restaurant/storage.h"
#include "restaurantfixture.h"

namespace {

using restauranttest::TRestaurantFixture;
// The stores list the living objects. A bird enters its store on construction, which lets the
// tests find birds the room made without asking the room.
typedef TStorage<TGVFXBird, 0> TBirdStore;
typedef TStorage<TGVFXCar, 0> TCarStore;

// Every piece in its own place and layer: x is 10 times the layer, y the layer.
const char kInterior[] = R"(
<interior>
  <background_top01 pos_x="5" pos_y="0.5" layer="0"/>
  <wall pos_x="10" pos_y="1" layer="1"/>
  <floor pos_x="20" pos_y="2" layer="2"/>
  <cooker_hood_left pos_x="30" pos_y="3" layer="3"/>
  <cooker_hood_right pos_x="40" pos_y="4" layer="4"/>
  <center_table01 pos_x="50" pos_y="5" layer="5"/>
  <center_table_w1 pos_x="60" pos_y="6" layer="6"/>
  <center_table_w2 pos_x="70" pos_y="7" layer="7"/>
  <right_table_raw pos_x="80" pos_y="8" layer="8"/>
  <left_table_raw pos_x="90" pos_y="9" layer="9"/>
  <closed_rest pos_x="100" pos_y="10" layer="10"/>
  <counter1 pos_x="110" pos_y="11" layer="11"/>
  <counter2 pos_x="120" pos_y="12" layer="12"/>
  <table_fruits pos_x="130" pos_y="13" layer="13"/>
  <interior01 pos_x="140" pos_y="14" layer="14"/>
  <interior02 pos_x="150" pos_y="15" layer="15"/>
  <interior03 pos_x="160" pos_y="16" layer="16" text_layer="30" text="closed_rest" text_pos_x="200.9" text_pos_y="50"/>
  <closed_rest_text pos_x="400.7" pos_y="300.2" layer="17"/>
</interior>)";

// A line of four perches, 0-1-2-3, and one perch (4) that nobody links to.
const char kGraph[] = R"(
<graph>
  <nodes><p x="100" y="10"/><p x="200" y="10"/><p x="200" y="60"/><p x="300" y="60"/><p x="500" y="5"/></nodes>
  <links><node0 a="1"/><node1 a="0" b="2"/><node2 a="1" b="3"/><node3 a="2"/><node4/></links>
</graph>)";

// Starts each test in restaurant 2; a test that needs another restaurant or other birds calls
// InWorld again before it builds a room.
class GVRoom02Test : public TRestaurantFixture
{
protected:
  void SetUp() override
  {
    TRestaurantFixture::SetUp();
    InWorld(2);
  }
  // Rooms go first, as they bring birds with them. The swarm and its graph pointer are cleared
  // before the base tear-down because that pointer leads into a document the fixture owns.
  void TearDown() override
  {
    mRoom2.reset();
    mRoom4.reset();
    BirdSwarm::Destroy();
    BirdSwarm::SetGraphDocument(nullptr);
    TBirdStore::DestroyAll();
    TCarStore::DestroyAll();
    TRestaurantFixture::TearDown();
  }
  // Level 1 of restaurant world, with the test's interior, perches and birds.
  void InWorld(int world, const char* bird = R"(<bird fly_prob="0" speed_max="100" speed_min="100"/>)")
  {
    // Each restaurant has ten levels, counted from one: world 2 starts at level 11 and world 4 at
    // level 31.
    User()->SetCurrLevelNum(unsigned(world - 1) * 10 + 1);
    // A failed assertion here leaves only this helper; the test that called it runs on.
    ASSERT_EQ(User()->mWorld, unsigned(world));
    Place(str::getFormatted(TGVRoomBuilder::kInteriorFile, world), kInterior);
    Place(BirdSwarm::kGraphFile, kGraph);
    Place(TGVFXBird::kConfigFile, bird);
  }
  void Place(const str& file, const char* text)
  {
    // The config and the swarm are given a raw pointer, so the document is kept in a list. Placing
    // a file again adds another document and leaves the earlier one alive.
    mDocuments.emplace_back(new TXmlNode);
    mDocuments.back()->ParseString(text);
    TGVObjectConfig::SetDocument(file, mDocuments.back().get());
    // The swarm has a graph pointer of its own, so registering the file alone would not change its
    // perches.
    if (file == BirdSwarm::kGraphFile) BirdSwarm::SetGraphDocument(mDocuments.back().get());
  }
  // A copy of the pointers, which goes stale as soon as a bird is destroyed.
  std::vector<TGVFXBird*> Birds() const
  {
    return std::vector<TGVFXBird*>(TBirdStore::mHolder.begin(), TBirdStore::mHolder.end());
  }
  // A multiset keeps duplicates, so a perch held twice stays visible to the caller. The swarm is
  // used without a null check, which limits this to restaurant 2.
  static std::multiset<int> Taken()
  {
    const std::list<int>& o = BirdSwarm::GetInstance()->GetOccupied();
    return std::multiset<int>(o.begin(), o.end());
  }

  std::unique_ptr<TGVRoom02> mRoom2;
  std::unique_ptr<TGVRoom04> mRoom4;
};

TEST_F(GVRoom02Test, RoomFourPutsTheViewFirstAndTheWallBeforeTheFloor)
{
  InWorld(4);
  const size_t before = TSpriteHolder::GetInstance()->mSprites.size();
  mRoom4.reset(new TGVRoom04);
  const sRoomParts& p = mRoom4->GetParts();
  EXPECT_EQ(mRoom4->GetObjectID(), kObjRoom);
  EXPECT_AT(Translation(p.mBackgroundTop), 5.0f, 0.5f);
  EXPECT_AT(Translation(p.mWall), 10.0f, 1.0f);
  const std::list<boost::shared_ptr<TSprite>>& field = TSpriteHolder::GetInstance()->mSprites;
  // Two markers and seventeen pieces: one more piece than in the first room, for the view at the
  // back.
  ASSERT_EQ(field.size(), (before + 2 + 17));
  std::list<boost::shared_ptr<TSprite>>::const_iterator it = std::next(field.begin(), long(before + 2));
  // The view leads and the wall precedes the floor, the reverse of the first room's order for
  // those two.
  EXPECT_EQ(*it++, p.mBackgroundTop);
  EXPECT_EQ(*it++, p.mWall);
  EXPECT_EQ(*it++, p.mFloor);
  EXPECT_EQ(*it, p.mHoodLeft);
  EXPECT_EQ(field.back(), p.mClosedText);
  // Closing at zero time works here as in the first room.
  User()->mTimeLeft = 0.0f;
  mRoom4->Update(0.02f);
  EXPECT_TRUE(p.mClosedSign->mVisible);
  mRoom4.reset();
  EXPECT_EQ(field.size(), before);
}

TEST_F(GVRoom02Test, TheStreetComesFirstTheTreeShadowsLastAndTheBadgeOnlyOnceBought)
{
  const size_t before = TSpriteHolder::GetInstance()->mSprites.size();
  mRoom2.reset(new TGVRoom02);
  {
    const sRoomParts& p = mRoom2->GetParts();
    // Three birds are on the field before the room's own sprites.
    EXPECT_EQ(TBirdStore::mHolder.size(), 3u);
    const std::list<boost::shared_ptr<TSprite>>& field = TSpriteHolder::GetInstance()->mSprites;
    // Three birds with one sprite each, two markers, then the seventeen pieces and the tree
    // shadows. The room's own sprites therefore start five places after the earlier ones.
    ASSERT_EQ(field.size(), (before + 3 + 2 + 18));
    std::list<boost::shared_ptr<TSprite>>::const_iterator it = std::next(field.begin(), long(before + 5));
    EXPECT_EQ(*it++, p.mBackgroundTop);
    EXPECT_EQ(*it++, p.mWall);
    EXPECT_EQ(*it, p.mFloor);
    EXPECT_EQ(field.back(), mRoom2->GetTreeShadows());
    // No trees bought: neither they nor their shadows draw; the badge is never handed over.
    EXPECT_EQ(mRoom2->GetTreeShadows()->mTexture, nullptr);
    EXPECT_EQ(mRoom2->GetTreeShadows()->mLayer, 0);
    // The badge's layer is read from the file even when it is not bought, but no text is made for
    // it.
    EXPECT_EQ(mRoom2->GetBadgeText()->mLayer, 30);
    EXPECT_EQ(mRoom2->GetBadgeText()->mTextGraphic, nullptr);
    EXPECT_FALSE(OnPlayField(mRoom2->GetBadgeText()));
  }
  // The birds leave with the room, so both the field and the bird store return to their starting
  // point.
  mRoom2.reset();
  EXPECT_EQ(TSpriteHolder::GetInstance()->mSprites.size(), before);
  EXPECT_TRUE(TBirdStore::mHolder.empty());

  // The first decor item brings the trees and their shadows, the third one brings the badge.
  Record().upginterior01 = 1;
  Record().upginterior03 = 1;
  mRoom2.reset(new TGVRoom02);
  const sRoomParts& p = mRoom2->GetParts();
  EXPECT_EQ(p.mUpgrade01->mLayer, 14);
  // The shadows share the trees' place but lie one layer below them, 14 - 1 = 13.
  EXPECT_EQ(mRoom2->GetTreeShadows()->mLayer, 13);
  EXPECT_AT(Translation(mRoom2->GetTreeShadows()), 140.0f, 14.0f);
  EXPECT_TRUE(mRoom2->GetTreeShadows()->mVisible);
  boost::shared_ptr<TSpriteText> badge = mRoom2->GetBadgeText();
  EXPECT_TRUE(OnPlayField(badge));
  EXPECT_TRUE(badge->mVisible);
  EXPECT_NE(badge->mTextGraphic, nullptr);
  // The badge box reaches 80 to each side and 20 up and down from the point with its fraction
  // dropped: 200.9 gives 200 - 80 = 120 and 200 + 80 = 280.
  EXPECT_EQ(badge->mTextRect.left, 120);
  EXPECT_EQ(badge->mTextRect.right, 280);
  EXPECT_EQ(badge->mTextRect.top, 30);
  EXPECT_EQ(badge->mTextRect.bottom, 70);
  mRoom2.reset();
  EXPECT_EQ(TSpriteHolder::GetInstance()->mSprites.size(), before);
}

TEST_F(GVRoom02Test, PicturesFollowTheUpgradesInEveryRestaurant)
{
  if (leveltest::ResourcesDir().empty()) GTEST_SKIP() << "no generated resources folder";
  TResourceManager* resources = TResourceManager::GetInstance();
  for (int world = 2; world <= 5; ++world)
  {
    SCOPED_TRACE(world);
    InWorld(world);
    for (const char* name : {"wall01", "wall02", "floor01", "floor02", "counter1", "upg_counter1", "upgrade02",
                             "upg_upgrade02", "upgrade03", "upg_upgrade03", "upgrade01"})
      resources->AddTexture(str::getFormatted("restaurants/%d/interior/%s", world, name), false);
    // Captures the world by reference, so the lambda looks in the folder of the restaurant in the
    // current round.
    auto texture = [&](const char* name) {
      return resources->GetTexture(str::getFormatted("restaurants/%d/interior/%s", world, name));
    };
    for (int bought = 0; bought <= 1; ++bought)
    {
      TLevelData& r = Record();
      // One number drives all the flags, and the counters follow as 1 + bought: level 1 for the
      // plain pictures, 2 for the upgraded ones.
      r.upgwall = r.upgfloor = r.upginterior02 = r.upginterior03 = bought;
      r.counters = 1 + bought;
      std::unique_ptr<TGVGameObject> room(TGVRoomContract::GetInstance()->CreateRoom(world));
      const sRoomParts* p = nullptr;
      // The factory returns the base type, which is cast here to the class it makes for that
      // world. The casts are unchecked, so this list has to match the factory; restaurant 3 uses
      // the same class as restaurant 1.
      if (world == 2) p = &static_cast<TGVRoom02*>(room.get())->GetParts();
      if (world == 4) p = &static_cast<TGVRoom04*>(room.get())->GetParts();
      if (world == 3) p = &static_cast<TGVRoom01*>(room.get())->GetParts();
      if (world == 5) p = &static_cast<TGVRoom05*>(room.get())->GetParts();
      ASSERT_NE(p, nullptr);
      // Guards the comparisons that follow against passing with two null textures.
      EXPECT_NE(texture(bought ? "wall02" : "wall01"), nullptr);
      EXPECT_EQ(p->mWall->mTexture, texture(bought ? "wall02" : "wall01"));
      EXPECT_EQ(p->mFloor->mTexture, texture(bought ? "floor02" : "floor01"));
      EXPECT_EQ(p->mCounter1->mTexture, texture(bought ? "upg_counter1" : "counter1"));
      EXPECT_EQ(p->mUpgrade02->mTexture, texture(bought ? "upg_upgrade02" : "upgrade02"));
      EXPECT_EQ(p->mUpgrade03->mTexture, texture(bought ? "upg_upgrade03" : "upgrade03"));
      room.reset();
      // Dropped between rounds so that the next room's birds do not meet perches taken earlier.
      BirdSwarm::Destroy();
    }
  }
}

TEST_F(GVRoom02Test, BirdsTakeDistinctPerchesAndOnlyPeckWithoutTheUrgeToFly)
{
  mRoom2.reset(new TGVRoom02);
  std::multiset<int> taken = Taken();
  EXPECT_EQ(taken.size(), 3u);
  // A set drops duplicates, so equal sizes mean that no two birds share a perch.
  EXPECT_EQ(std::set<int>(taken.begin(), taken.end()).size(), 3u);
  // Tick advances the clock by 0.02 seconds, so this covers four seconds.
  for (int frame = 0; frame < 200; ++frame)
  {
    Tick();
    mRoom2->Update(0.02f);
  }
  for (TGVFXBird* bird : Birds())
  {
    EXPECT_EQ(bird->GetState(), TGVFXBird::kPecking);
    // Only the prefix is compared, because the rest of the name depends on the direction the bird
    // faces.
    EXPECT_EQ(bird->GetAnimation().substr(0, 4), str("Peck"));
    EXPECT_GE(bird->GetFrom().node, 0);
  }
  EXPECT_EQ(Taken(), taken);
}

// With fly_prob 1 the birds keep flying along the line of perches; no two ever hold one
// perch, and every flight ends near a perch its start is linked to.
TEST_F(GVRoom02Test, FlyingBirdsNeverShareAPerchAndLandWhereTheGraphLeads)
{
  InWorld(2, R"(<bird fly_prob="1" speed_max="200" speed_min="100"/>)");
  mRoom2.reset(new TGVRoom02);
  int landings = 0;
  // The last state seen for each bird, with -1 for not seen yet. It is matched by index, which
  // works because no bird is added or removed during the loop.
  std::vector<int> state(3, -1);
  // Thirty seconds of game time, enough for several flights.
  for (int frame = 0; frame < 1500; ++frame)
  {
    Tick();
    mRoom2->Update(0.02f);
    std::multiset<int> taken = Taken();
    // Checked in each frame and not just at the end, since a clash could last only for a moment.
    ASSERT_EQ(std::set<int>(taken.begin(), taken.end()).size(), taken.size()) << frame;
    std::vector<TGVFXBird*> birds = Birds();
    for (size_t i = 0; i < birds.size(); ++i)
    {
      const TGVFXBird* b = birds[i];
      if (b->GetState() == TGVFXBird::kMoving)
      {
        EXPECT_GE(b->GetSpeed(), 100.0f);
        EXPECT_LE(b->GetSpeed(), 200.0f);
        EXPECT_EQ(b->GetAnimation().substr(0, 4), str("Move"));
        // In the line of perches a link joins neighbouring numbers, so a flight changes the number
        // by one, for example from 1 to 2.
        EXPECT_EQ(std::abs(b->GetFrom().node - b->GetTo().node), 1);
        // A flying bird holds the perch it left and the one it flies to.
        EXPECT_EQ(taken.count(b->GetFrom().node), 1u);
        EXPECT_EQ(taken.count(b->GetTo().node), 1u);
      }
      // A landing shows as a change from moving to pecking between two frames.
      if (state[i] == TGVFXBird::kMoving && b->GetState() == TGVFXBird::kPecking) ++landings;
      state[i] = b->GetState();
    }
  }
  // Without real landings the checks inside the loop would have proved little.
  EXPECT_GT(landings, 3);
  // The lone perch is never flown to: a bird there has nowhere to go and pecks on.
  for (TGVFXBird* b : Birds())
    if (b->GetFrom().node == 4)
    {
      // Reached only if a bird was put on perch 4 at the start, which depends on the draw.
      EXPECT_EQ(b->GetState(), TGVFXBird::kPecking);
    }
}

TEST_F(GVRoom02Test, AFlightStraightDownFacesLeft)
{
  InWorld(2, R"(<bird fly_prob="1" speed_max="50" speed_min="50"/>)");
  BirdSwarm::Create();
  // Three birds on a graph of five: take the perches so the one bird left can only go 1 -> 2.
  std::unique_ptr<TGVFXBird> bird;
  // Start and target are drawn at random, so the loop tries again until it gets perch 1 to perch
  // 2. Both lie at x 200, with y going from 10 to 60, which makes the flight straight down.
  for (int attempt = 0; attempt < 50; ++attempt)
  {
    // A new swarm for each attempt, so that perches taken by earlier birds do not narrow the draw.
    BirdSwarm::Create();
    bird.reset(new TGVFXBird);
    // The constructor registers the bird in the store. It is taken out because the unique pointer
    // owns it here, and DestroyAll in TearDown would otherwise delete it a second time.
    TBirdStore::mHolder.erase(bird.get());
    if (bird->GetFrom().node == 1 && bird->GetTo().node == 2) break;
  }
  // An unlucky series of draws says nothing about the bird, so the test is skipped and not failed.
  if (bird->GetFrom().node != 1 || bird->GetTo().node != 2) GTEST_SKIP() << "no flight 1 -> 2 drawn";
  EXPECT_EQ(bird->GetAnimation(), str("MoveDownLeft"));
  // The frame limit keeps the loop from running forever if the bird does not land.
  for (int frame = 0; frame < 200 && bird->GetState() == TGVFXBird::kMoving; ++frame)
  {
    Tick();
    bird->Update();
  }
  EXPECT_EQ(bird->GetAnimation(), str("PeckDownLeft"));
  EXPECT_EQ(bird->GetFrom().node, 2);
  // The perch it left is free again, the one it reached still taken.
  EXPECT_EQ(Taken().count(1), 0u);
  EXPECT_EQ(Taken().count(2), 1u);
  // A bird lands close to its perch and not exactly on it, hence the tolerance.
  EXPECT_NEAR(bird->GetPosition().y, 60.0f, 2.0f);
}

TEST_F(GVRoom02Test, NoPerchesLeaveBirdsPeckingAtTheOrigin)
{
  Place(BirdSwarm::kGraphFile, "<graph/>");
  InWorld(2, R"(<bird fly_prob="1" speed_max="50" speed_min="50"/>)");
  // InWorld has just put the line of perches back, so the empty graph has to be placed after it.
  Place(BirdSwarm::kGraphFile, "<graph/>");
  mRoom2.reset(new TGVRoom02);
  for (int frame = 0; frame < 20; ++frame)
  {
    Tick();
    mRoom2->Update(0.02f);
  }
  for (TGVFXBird* b : Birds())
  {
    // Without a perch the node is -1, and such a bird stays put even with a flying probability of
    // 1.
    EXPECT_EQ(b->GetFrom().node, -1);
    EXPECT_EQ(b->GetState(), TGVFXBird::kPecking);
    EXPECT_AT(b->GetPosition(), 0.0f, 0.0f);
  }
}

TEST_F(GVRoom02Test, CarsComeOnTheirTimerTintedAndDriveAlongTheCurve)
{
  mRoom2.reset(new TGVRoom02);
  // A fixed seed makes the draws repeatable; the checks still use ranges and not exact values.
  mRoom2->Reseed(7);
  const float first = mRoom2->GetCarTimer();
  EXPECT_GE(first, 4.0f);
  EXPECT_LT(first, 9.0f);
  // One step too long for two car times still starts one car.
  mRoom2->Update(first + 30.0f);
  ASSERT_EQ(TCarStore::mHolder.size(), 1u);
  EXPECT_GE(mRoom2->GetCarTimer(), 10.0f);
  EXPECT_LT(mRoom2->GetCarTimer(), 20.0f);
  TGVFXCar* car = *TCarStore::mHolder.begin();
  const TColor tint = car->GetMask()->mDrawSpec.mTint;
  // The colour is random, so the tint only has to equal one of the four possible ones.
  bool known = false;
  for (int k = 0; k < 4; ++k)
  {
    const TColor c = TGVRoom02::CarColour(k);
    known |= c.r == tint.r && c.g == tint.g && c.b == tint.b && c.a == tint.a;
  }
  EXPECT_TRUE(known);
  EXPECT_EQ(car->GetMask()->mDrawSpec.mBlendMode, 2);
  // The tinted mask lies one layer above the body.
  EXPECT_EQ(car->GetMask()->mLayer, 6);
  EXPECT_EQ(car->GetBody()->mLayer, 5);
  EXPECT_TRUE(OnPlayField(car->GetBody()));
  EXPECT_FLOAT_EQ(Translation(car->GetBody()).x, -100.0f);

  // The car drives from the left edge to past the right one, then goes in that frame.
  float last = -200.0f;
  int frames = 0;
  while (!TCarStore::mHolder.empty() && frames < 2000)
  {
    Tick();
    // A step of zero keeps the car timer from bringing a second car, while the clock moved by Tick
    // still drives this one.
    mRoom2->Update(0.0f);
    // The car is deleted in the frame its drive ends, so the pointer may be used only while the
    // store is not empty.
    if (!TCarStore::mHolder.empty())
    {
      const TVec2 at = Translation(car->GetBody());
      EXPECT_GE(at.x, last);
      // The height stays the same all the way, and the mask keeps to the body's x.
      EXPECT_FLOAT_EQ(at.y, -5.0f);
      EXPECT_FLOAT_EQ(Translation(car->GetMask()).x, at.x);
      last = at.x;
    }
    ++frames;
  }
  EXPECT_TRUE(TCarStore::mHolder.empty());
  EXPECT_GT(last, 700.0f);
  // Seven seconds at 0.02 per frame is about 350 frames; the tolerance allows five either way.
  EXPECT_NEAR(frames * 0.02f, 7.0f, 0.1f);
}

TEST_F(GVRoom02Test, TheCarColourFollowsTheDraw)
{
  // Colours 0, 1 and 2 each have one channel at zero, in the order red, green, blue.
  const TColor cyan = TGVRoom02::CarColour(0), grey = TGVRoom02::CarColour(3);
  EXPECT_FLOAT_EQ(cyan.r, 0.0f);
  EXPECT_FLOAT_EQ(cyan.g, 0.8f);
  EXPECT_FLOAT_EQ(grey.b, 0.8f);
  EXPECT_FLOAT_EQ(TGVRoom02::CarColour(1).g, 0.0f);
  EXPECT_FLOAT_EQ(TGVRoom02::CarColour(2).b, 0.0f);
}

TEST_F(GVRoom02Test, APauseHoldsCarsAndBirds)
{
  InWorld(2, R"(<bird fly_prob="1" speed_max="60" speed_min="60"/>)");
  mRoom2.reset(new TGVRoom02);
  // The first wait is shorter than 9 seconds, so a step of 20 is sure to start a car.
  mRoom2->Update(20.0f);
  ASSERT_EQ(TCarStore::mHolder.size(), 1u);
  // One frame in motion before the pause, so the positions compared later belong to a running
  // scene.
  Tick();
  mRoom2->Update(0.02f);
  TGVFXCar* car = *TCarStore::mHolder.begin();
  const float x = Translation(car->GetBody()).x;
  std::vector<TVec2> birds;
  for (TGVFXBird* b : Birds()) birds.push_back(b->GetPosition());
  TUtils::GetInstance()->SetGamePause(true);
  for (int i = 0; i < 20; ++i)
  {
    // The frames go on during the pause; positions hold because the clock they follow stands
    // still.
    Tick();
    mRoom2->Update(0.0f);
  }
  EXPECT_FLOAT_EQ(Translation(car->GetBody()).x, x);
  std::vector<TGVFXBird*> now = Birds();
  for (size_t i = 0; i < now.size(); ++i) EXPECT_AT(now[i]->GetPosition(), birds[i].x, birds[i].y);
}

// Files without the elements a room or a bird reads give pieces at the origin on layer 0,
// still birds and one log line per missing element, never a crash.
TEST_F(GVRoom02Test, MissingElementsReadAsOnesWithoutAttributes)
{
  // Replaces the interior that InWorld registered for restaurant 2. The root is there, so here it
  // is the single pieces that are reported missing.
  Place("config/2/interior.xml", "<interior/>");
  Place(TGVFXBird::kConfigFile, "<nothing/>");
  const std::string log = Logged([&] { mRoom2.reset(new TGVRoom02); });
  // Three birds read the file, but the missing element is reported once.
  EXPECT_EQ(Count(log, "element bird is missing"), 1);
  EXPECT_EQ(Count(log, "element background_top01 is missing"), 1);
  EXPECT_EQ(Count(log, "element interior03 is missing"), 1);
  const sRoomParts& p = mRoom2->GetParts();
  for (const boost::shared_ptr<TSprite>& sprite : {p.mBackgroundTop, p.mWall, p.mFloor, p.mCounter2})
  {
    EXPECT_EQ(sprite->mLayer, 0);
    EXPECT_AT(Translation(sprite), 0.0f, 0.0f);
  }
  EXPECT_EQ(mRoom2->GetBadgeText()->mLayer, 0);
  for (TGVFXBird* b : Birds())
  {
    EXPECT_FLOAT_EQ(b->GetFlyProbability(), 0.0f);
    EXPECT_EQ(b->GetState(), TGVFXBird::kPecking);
  }
  for (int frame = 0; frame < 50; ++frame)
  {
    Tick();
    mRoom2->Update(0.02f);
  }
  mRoom2.reset();

  InWorld(4);
  // Here the root itself has another name, so the log names the interior.
  Place("config/4/interior.xml", "<other/>");
  TGVObjectConfig::ResetLog();
  const std::string log4 = Logged([&] { mRoom4.reset(new TGVRoom04); });
  EXPECT_EQ(Count(log4, "element interior is missing"), 1);
  EXPECT_EQ(mRoom4->GetParts().mBackgroundTop->mLayer, 0);
}

// A second swarm replaces the first without leaking it; outside restaurant 2 nobody
// makes one by asking.
TEST_F(GVRoom02Test, TheSwarmIsMadeOnlyByItsRoomsRestaurant)
{
  BirdSwarm::Create();
  BirdSwarm* first = BirdSwarm::GetInstance();
  // Asks for a perch first, so the empty list after the second Create shows that a new swarm took
  // over.
  first->GetBirdPosition(-1);
  BirdSwarm::Create();
  EXPECT_TRUE(BirdSwarm::GetInstance()->GetOccupied().empty());
  BirdSwarm::Destroy();
  // Destroying twice is allowed: the second call finds nothing to do.
  BirdSwarm::Destroy();
  // In restaurant 2, asking for the swarm makes one when there is none.
  EXPECT_NE(BirdSwarm::GetInstance(), nullptr);
  BirdSwarm::Destroy();
  // Level 21 is the first of restaurant 3, as (3 - 1) * 10 + 1.
  User()->SetCurrLevelNum(21);
  EXPECT_EQ(BirdSwarm::GetInstance(), nullptr);
  // Not deleted here, because the bird is in the store and TearDown destroys what the store holds.
  // Without a swarm it gets no perch, and making it does not bring a swarm into being.
  TGVFXBird* stray = new TGVFXBird;
  EXPECT_EQ(stray->GetFrom().node, -1);
  EXPECT_EQ(BirdSwarm::GetInstance(), nullptr);
}

}  // namespace
