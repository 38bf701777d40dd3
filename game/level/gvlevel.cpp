/*
 * Runs one level: it raises the player's upgrade counters from the level's XML, builds the
 * stations those counters allow, seats the room, and then steps everything each frame. The order
 * in the constructor matters, since BuildScene reads the counters that InitLevelData sets. The
 * object list owns the scene, and the named station pointers, the seat list and the hover pointer
 * merely refer into it. Mouse moves choose the hover object, and a click acts on that object,
 * through the waitress in most cases. Update runs the clock and the notices, and Finished decides
 * when play is over.
 */
#include "level/gvlevel.h"

#include <algorithm>
#include <cstdlib>

#include "core/app/platform.h"
#include "core/gfx/drawspec.h"
#include "core/gfx/texture.h"
#include "core/io/stringtable.h"
#include "core/io/xmlnode.h"
#include "foundation/resourcemanager.h"
#include "foundation/statistics.h"
#include "foundation/userdata.h"
#include "level/gvcustomer.h"
#include "level/gvcustomerplace.h"
#include "level/gvcustomerqueue.h"
#include "level/gvroomcontract.h"
#include "level/gvsound.h"
#include "level/gvvessa.h"
#include "level/placeholder.h"
#include "mac/debug.h"

namespace {

const char* const kCursorGrab = "cursor/grab";
const char* const kCursorOpen = "cursor/open";
const char* const kCursorClick = "cursor/click";
const char* const kCursorArrow = "cursor/arrow";
const TPoint kCursorHotSpot = {1, 1};

const char* const kNoticeCurve = "config/curves/fx_message.xml";
const int kNoticeLayer = 1000;
const TVec2 kNoticePosition(400, 250);
const TVec2 kNoticeBox(300, 200);
const char* const kExpertSound = "audio/sfx/game_interface/expert.ogg";
const char* const kGoalSound = "audio/sfx/game_interface/goal.ogg";
const char* const kMoodUpSound = "audio/sfx/game/peoples_mood_up.ogg";
// The audience's hats for a notice.
const int kExpertHats = 4;
const int kGoalHats = 6;
const int kStudioWorld = 5;

// A level attribute that may raise one upgrade counter of the record, up to its maximum.
struct sLevelUpgrade
{
  const char* attribute;
  int TLevelData::*counter;
  unsigned maximum;
};

// The maximum also guards the record against file values that no station level exists for: a
// larger value is ignored, not cut down.
const sLevelUpgrade kLevelUpgrades[] = {
  {"is_coffee", &TLevelData::upgcoffee, 2},
  {"is_snack_bottom", &TLevelData::upgdonut, 1},
  {"is_snack_top1", &TLevelData::upgyoghurt1, 1},
  {"is_snack_top2", &TLevelData::upgyoghurt2, 1},
  {"is_dessert", &TLevelData::upgdessert, 1},
  {"is_smoothie1", &TLevelData::upgsmoothie1, 1},
  {"is_smoothie2", &TLevelData::upgsmoothie2, 1},
  {"is_main_left_st1", &TLevelData::upggarnishst1, 2},
  {"is_main_left_st2", &TLevelData::upggarnishst2, 2},
  {"is_main_right_st1", &TLevelData::upgmeatst1, 2},
  {"is_main_right_st2", &TLevelData::upgmeatst2, 2},
  {"is_mc_item_place", &TLevelData::upgvegetplace, 1},
  {"is_fruit1", &TLevelData::upgfruit1, 1},
  {"is_fruit2", &TLevelData::upgfruit2, 1},
  {"is_mc_prod1", &TLevelData::upgvegetprod1, 1},
  {"is_mc_prod2", &TLevelData::upgvegetprod2, 1},
  {"is_ml_prod1", &TLevelData::upggarnishprod1, 1},
  {"is_ml_prod2", &TLevelData::upggarnishprod2, 1},
  {"is_ml_prod3", &TLevelData::upggarnishprod3, 1},
  {"is_mr_prod1", &TLevelData::upgmeatprod1, 1},
  {"is_mr_prod2", &TLevelData::upgmeatprod2, 1},
  {"is_mr_prod3", &TLevelData::upgmeatprod3, 1},
  {"is_souse1", &TLevelData::upgsouse1, 1},
  {"is_souse2", &TLevelData::upgsouse2, 1},
  {"is_chili", &TLevelData::upgchili, 2},
  {"is_jukebox", &TLevelData::upgjukebox, 2},
};

// Station ids of a group of up to three stations of one kind: 100 x (members that exist)
// + the member's place in the group, counted from 1 whether or not the earlier exist.
struct sStationGroup
{
  // Takes at most three counters, the size of mExists. With {0, 1, 1} two members exist, so member
  // 1 gets id 202 and member 2 gets 203, while member 0 is not built.
  explicit sStationGroup(std::initializer_list<int> counters)
  {
    int i = 0;
    for (int c : counters) mExists[i++] = c != 0;
    mSize = i;
    mCount = int(std::count(mExists, mExists + mSize, true));
  }
  bool Exists(int member) const { return mExists[member]; }
  int Id(int member) const { return 100 * mCount + member + 1; }

  bool mExists[3] = {false, false, false};
  int mSize = 0;
  int mCount = 0;
};

// Without user data the level counts as story play, and CurrentWorld then answers 1.
bool StoryMode()
{
  TUserData* user = TUserData::GetInstance();
  return !user || user->GetCurrGameMode() == TUserData::kStory;
}

int CurrentWorld()
{
  TUserData* user = TUserData::GetInstance();
  return user ? int(user->mWorld) : 1;
}

str Text(const char* label)
{
  TPlatform* platform = TPlatform::GetInstance();
  if (!platform || !platform->GetStringTable()) return str(label);
  return platform->GetStringTable()->GetString(label, str(), str(), str(), str(), str());
}

// The level's element; logged once per level when the record has none.
TXmlNode* LevelNode()
{
  TUserData* user = TUserData::GetInstance();
  return user ? user->mLevelNode : nullptr;
}

// A range test on the customer's state, so it depends on the order of the state enum: a state
// placed between these two counts as leaving.
bool Leaving(const TGVCustomer* customer)
{
  const int state = customer->GetState();
  return state >= kCustomerLeaveHappy && state <= kCustomerGone;
}

}  // namespace

TGVLevel::TGVLevel()
  : mStopClock(false),
    mCursorClick(false),
    mCursorOpen(false),
    mCursorGrab(false),
    mCursorArrow(false),
    mGoalReached(false),
    mExpertReached(false),
    mRoom(nullptr),
    mVessa(nullptr),
    mCoffeeSt(nullptr),
    mSmoothiesSt1(nullptr),
    mSmoothiesSt2(nullptr),
    mLeftSt1(nullptr),
    mLeftSt2(nullptr),
    mRightSt1(nullptr),
    mRightSt2(nullptr),
    mItemPlace1(nullptr),
    mItemPlace2(nullptr),
    mTrashSt(nullptr),
    mCook(nullptr),
    mQueue(nullptr),
    mCentreItemSt1(nullptr),
    mCentreItemSt2(nullptr),
    mRightRawSt1(nullptr),
    mLeftRawSt1(nullptr),
    mYoghurtSt1(nullptr),
    mFruitSt1(nullptr),
    mFruitSt2(nullptr),
    mJukeBox(nullptr),
    mChiliSt(nullptr),
    mSuperFlameLeft(nullptr),
    mSuperFlameRight(nullptr),
    mHoverObject(nullptr),
    mSpeedUpDelay(0),
    mSpeedUpTimer(0),
    mSpeedUpKoef(0),
    mSpeedUpMax(1.0f),
    mClosing(false),
    mGraceTime(kGraceTime)
{
  msCurrent = this;
  TPlaceHolder::Create();
  TUserData* user = TUserData::GetInstance();
  if (user)
  {
    // Update compares this score with the goal and expert marks, so points from an earlier try
    // must not carry over.
    Record().levelscore = 0;
    if (!user->mLevelNode) WriteDbg("Level: level %u has no element; it is played with none", user->mCurrLevel);
  }
  TStatistics::GetInstance()->ClearData();
  TStatistics::GetInstance()->SetLevelNumber(user ? int(user->GetCurrLevelNum()) : 0);
  if (TResourceManager* resources = TResourceManager::GetInstance())
    if (TPlatform* platform = TPlatform::GetInstance())
      platform->SetCursor(resources->GetCursor(kCursorArrow), kCursorHotSpot, false);
  // The number of customers that may still be lost depends on the game mode. Finished ends an
  // endless level when it is down to 0, so it is set before play starts.
  if (user && !StoryMode()) Record().customerscanlose = TUserData::kEndlessLosable - user->GetCurrGameMode();
  InitLevelData();
  if (user && !StoryMode()) StartEndless();
  BuildScene();
  if (user && !StoryMode()) RecountEndlessUpgrades();
}

TGVLevel::~TGVLevel()
{
  // A newer level may have registered itself before this one is deleted; the test keeps that
  // registration.
  if (msCurrent == this) msCurrent = nullptr;
  TPlaceHolder::Delete();
  // This deletes the seats and the queue too, since BuildScene and Init put them in the same list.
  // mPlaces holds the same seats and is therefore just cleared.
  for (TGVGameObject* object : mObjects) delete object;
  mObjects.clear();
  mPlaces.clear();
  if (TGVRoomContract* contract = TGVRoomContract::GetInstance()) contract->DestroyEffects();
}

TLevelData& TGVLevel::Record()
{
  return TUserData::GetInstance()->GetPlayData();
}

template <class T>
T* TGVLevel::Add(T* object, const char* what)
{
  // A missing object is logged and left out of the list, so the loops over mObjects need no null
  // check. The returned pointer can be null, and users of the named stations test it.
  if (!object)
  {
    WriteDbg("Level: the restaurant library makes no %s; the level goes without it", what);
    return nullptr;
  }
  mObjects.push_back(object);
  return object;
}

void TGVLevel::InitLevelData()
{
  TXmlNode* level = LevelNode();
  if (!level || !TUserData::GetInstance()) return;
  TLevelData& record = Record();
  for (const sLevelUpgrade& upgrade : kLevelUpgrades)
  {
    // An absent attribute reads as 0 and changes nothing. With a maximum of 2 and a counter at 1,
    // the value 2 raises it, while 1 and 3 leave it alone; a counter is never lowered here.
    const unsigned v = unsigned(atoi(level->GetAttribute(upgrade.attribute).c_str()));
    int& counter = record.*upgrade.counter;
    // Unsigned, so a negative value in the file never counts as a small one.
    if (v > unsigned(counter) && v <= upgrade.maximum) counter = int(v);
  }
}

void TGVLevel::BuildScene()
{
  TGVRoomContract* contract = TGVRoomContract::GetInstance();
  if (!contract) WriteDbg("Level: no room contract is installed; the level has no room, chef or stations");
  // The plain base contract stands in when none is installed, so the calls below need no test of
  // their own.
  TGVRoomContract none;
  TGVRoomContract& make = contract ? *contract : none;
  TLevelData empty;
  TLevelData& r = TUserData::GetInstance() ? Record() : empty;
  const int world = CurrentWorld();

  mRoom = Add(make.CreateRoom(world), "room");
  mVessa = Add(new TGVVessa, "waitress");
  mCook = Add(make.CreateCook(), "chef");
  mTrashSt = Add(make.CreateTrashSt(), "trash bin");
  if (r.upgjukebox) mJukeBox = Add(make.CreateJukeBox(), "jukebox");
  if (r.upgcoffee) mCoffeeSt = Add(make.CreateCoffeeSt(), "coffee station");
  if (r.upgchili) mChiliSt = Add(make.CreateChiliSt(r.upgchili), "chili station");
  // Dispensers that have no group are made with id 0; the others get theirs from sStationGroup.
  if (r.upgdonut) Add(make.CreateItemSt(0, TGVItemCodes::kItemSnackBottom), "snack-bottom dispenser");
  if (r.upgdessert) Add(make.CreateItemSt(0, TGVItemCodes::kItemDessert), "dessert dispenser");

  const sStationGroup yoghurt{r.upgyoghurt1, r.upgyoghurt2};
  if (yoghurt.Exists(0))
    mYoghurtSt1 = Add(make.CreateYoghurtSt(yoghurt.Id(0), TGVItemCodes::kItemSnackTop1), "yoghurt station");
  if (yoghurt.Exists(1)) Add(make.CreateYoghurtSt(yoghurt.Id(1), TGVItemCodes::kItemSnackTop2), "yoghurt station");

  const sStationGroup smoothie{r.upgsmoothie1, r.upgsmoothie2};
  if (smoothie.Exists(0)) mSmoothiesSt1 = Add(make.CreateSmoothiesSt(smoothie.Id(0)), "smoothie station");
  if (smoothie.Exists(1)) mSmoothiesSt2 = Add(make.CreateSmoothiesSt(smoothie.Id(1)), "smoothie station");

  const sStationGroup left{r.upggarnishst1, r.upggarnishst2};
  if (left.Exists(0)) mLeftSt1 = Add(make.CreateMainSt(left.Id(0), true), "left main station");
  if (left.Exists(1)) mLeftSt2 = Add(make.CreateMainSt(left.Id(1), true), "left main station");
  // The flame is given both left stations, so they have to be made first. Either pointer is null
  // when that station does not exist.
  if (r.upgflamesleft)
    mSuperFlameLeft = Add(make.CreateSuperFlame(str::getFormatted("config/%d/o_super_flame_left.xml", world),
                                                mLeftSt1, mLeftSt2),
                          "left super flame");

  const sStationGroup right{r.upgmeatst1, r.upgmeatst2};
  if (right.Exists(0)) mRightSt1 = Add(make.CreateMainSt(right.Id(0), false), "right main station");
  if (right.Exists(1)) mRightSt2 = Add(make.CreateMainSt(right.Id(1), false), "right main station");
  if (r.upgflamesright)
    mSuperFlameRight = Add(make.CreateSuperFlame(str::getFormatted("config/%d/o_super_flame_right.xml", world),
                                                 mRightSt1, mRightSt2),
                           "right super flame");

  if (r.upgvegetplace)
  {
    // These ids follow the group scheme: 201 and 202 are the two places of a pair, 101 is a single
    // place.
    mItemPlace1 = Add(make.CreateItemPlace(201), "counter place");
    mItemPlace2 = Add(make.CreateItemPlace(202), "counter place");
  }
  else
  {
    mItemPlace1 = Add(make.CreateItemPlace(101), "counter place");
  }
  // The chef gets links to the counter places, and further down the centre dispensers get a link
  // to the chef. The links do not own anything; the object list does.
  if (mCook)
    for (TGVStation* place : {mItemPlace1, mItemPlace2})
      if (place) mCook->mLinkedObjects.push_back(place);

  const sStationGroup fruit{r.upgfruit1, r.upgfruit2};
  if (fruit.Exists(0)) mFruitSt1 = Add(make.CreateItemSt(fruit.Id(0), TGVItemCodes::kItemFruit1), "fruit dispenser");
  if (fruit.Exists(1)) mFruitSt2 = Add(make.CreateItemSt(fruit.Id(1), TGVItemCodes::kItemFruit2), "fruit dispenser");

  const sStationGroup centre{r.upgvegetprod1, r.upgvegetprod2};
  if (centre.Exists(0))
    mCentreItemSt1 = Add(make.CreateItemSt(centre.Id(0), TGVItemCodes::kItemCentre1), "centre-product dispenser");
  if (centre.Exists(1))
    mCentreItemSt2 = Add(make.CreateItemSt(centre.Id(1), TGVItemCodes::kItemCentre2), "centre-product dispenser");
  if (mCook)
    for (TGVStation* dispenser : {mCentreItemSt1, mCentreItemSt2})
      if (dispenser) dispenser->mLinkedObjects.push_back(mCook);

  const sStationGroup leftRaw{r.upggarnishprod1, r.upggarnishprod2, r.upggarnishprod3};
  for (int i = 0; i < 3; ++i)
  {
    if (!leftRaw.Exists(i)) continue;
    // The raw item codes follow each other, so adding i gives the matching one: i = 2 is 12 + 2 =
    // 14, kItemLeftRaw3. The same holds on the right, starting from 15.
    TGVStation* st = Add(make.CreateItemSt(leftRaw.Id(i), TGVItemCodes::kItemLeftRaw1 + i), "left raw dispenser");
    // Only the first dispenser keeps a named pointer; the others are reached through mObjects.
    if (i == 0) mLeftRawSt1 = st;
  }
  const sStationGroup rightRaw{r.upgmeatprod1, r.upgmeatprod2, r.upgmeatprod3};
  for (int i = 0; i < 3; ++i)
  {
    if (!rightRaw.Exists(i)) continue;
    TGVStation* st =
        Add(make.CreateItemSt(rightRaw.Id(i), TGVItemCodes::kItemRightRaw1 + i), "right raw dispenser");
    if (i == 0) mRightRawSt1 = st;
  }
  const sStationGroup sauce{r.upgsouse1, r.upgsouse2};
  if (sauce.Exists(0)) Add(make.CreateItemSt(sauce.Id(0), TGVItemCodes::kItemSauce1), "sauce dispenser");
  if (sauce.Exists(1)) Add(make.CreateItemSt(sauce.Id(1), TGVItemCodes::kItemSauce2), "sauce dispenser");

  // Made before the seats so they can be registered with it, listed after them all.
  mQueue = new TGVCustomerQueue;
  Init();
  // At the end of the list the queue is updated after the seats and stations, and is the last to
  // be asked in the hit test.
  mObjects.push_back(mQueue);
}

void TGVLevel::Init()
{
  TXmlNode* level = LevelNode();
  TXmlNode* places = level ? level->GetChild("places") : nullptr;
  if (level && !places) WriteDbg("Level: the level element has no places; the room has no seats");
  if (places)
  {
    places->ResetChildren();
    str name;
    TXmlNode* node = nullptr;
    while (places->GetNextChild(&name, &node))
    {
      const int x = atoi(node->GetAttribute("x").c_str());
      const int y = atoi(node->GetAttribute("y").c_str());
      const int type = atoi(node->GetAttribute("type").c_str());
      TGVCustomerPlace* seat = new TGVCustomerPlace;
      // Seats go to the front of the list, so the hit test in OnMouseMove asks them before the
      // stations. That reverses their order here, while mPlaces keeps the order of the file.
      mObjects.push_front(seat);
      mPlaces.push_back(seat);
      if (mVessa) mVessa->AddCustomerPlace(seat);
      if (mQueue) mQueue->AddCustomerPlace(seat);
      // Types 2 to 7 become colours 1 to 6, so type 3 gives 2. Anything else, an absent type
      // included, gives 0.
      seat->SetColor(type >= 2 && type <= 7 ? type - 1 : 0);
      seat->SetControlPoint(TPoint{x, y});
    }
  }
  // Seats are initialised in a second pass because each needs the total, which is known only once
  // all are read. Endless play passes a fixed count, whatever the number of places in the file.
  const int count = StoryMode() ? int(mPlaces.size()) : kEndlessSeatCount;
  int index = 1;
  for (TGVCustomerPlace* seat : mPlaces)
  {
    seat->Init(count, index++);
    TPlaceHolder::Get()->AddPlace(seat);
  }
}

void TGVLevel::Update(float dt)
{
  for (TGVGameObject* object : mObjects) object->Update(dt);
  if (TGVRoomContract* contract = TGVRoomContract::GetInstance()) contract->UpdateEffects(dt);
  UpdateCursor();
  TUserData* user = TUserData::GetInstance();
  // Without user data the objects, effects and cursor still run, but the clock, the notices, the
  // cough and the jukebox steps below do not.
  if (!user) return;
  // Held at 0 so that the time left does not turn negative; mStopClock freezes the clock while the
  // scene goes on.
  if (!mStopClock) user->mTimeLeft = std::max(0.0f, user->mTimeLeft - dt);
  if (!StoryMode()) UpdateEndless(dt);

  if (StoryMode())
  {
    TGVRoomContract* contract = TGVRoomContract::GetInstance();
    const unsigned score = unsigned(Record().levelscore);
    const bool studio = CurrentWorld() == kStudioWorld;
    // Expert is tested first and sets both flags. With a goal of 100 and expert at 200, a jump
    // from 90 to 210 shows just the expert notice, while 90 to 110 shows the goal and leaves
    // expert for later. The flags make each notice appear once per level.
    if (!mExpertReached && score >= user->GetLevelExpert())
    {
      mExpertReached = mGoalReached = true;
      if (contract)
        contract->CreateFlyText(kNoticeLayer, Text("expert_achieved"), kNoticePosition, str(kNoticeCurve), kNoticeBox);
      TGVSound::Play(kExpertSound);
      if (studio && contract)
      {
        contract->CrowdExpertApplause();
        contract->CrowdGoalSound();
        contract->CrowdAddHat(kExpertHats);
      }
    }
    if (!mGoalReached && score >= user->GetLevelGoal())
    {
      mGoalReached = true;
      if (contract)
        contract->CreateFlyText(kNoticeLayer, Text("goal_achieved"), kNoticePosition, str(kNoticeCurve), kNoticeBox);
      TGVSound::Play(kGoalSound);
      if (studio && contract)
      {
        contract->CrowdGoalApplause();
        contract->CrowdGoalSound();
        contract->CrowdAddHat(kGoalHats);
      }
    }
  }

  // The grace time starts to run only after Finished has found the room empty and set mClosing.
  if (mClosing) mGraceTime -= dt;

  if (mCook)
  {
    // One burnt station is enough to make the chef cough, and he stops once none is burnt. The
    // call is repeated every frame for as long as the state lasts.
    bool burnt = false;
    for (TGVMainStBase* st : {mLeftSt1, mLeftSt2, mRightSt1, mRightSt2})
      burnt = burnt || (st && st->GetState() == TGVMainStBase::kMainBurnt);
    if (burnt)
      mCook->StartCough();
    else
      mCook->StopCough();
  }

  if (mJukeBox)
  {
    if (mJukeBox->GetState() == kJukeBoxTuned)
    {
      // The state moves on to playing in the same step, so one tuning lifts the mood once and not
      // on every frame.
      JukeBoxIncMood();
      mJukeBox->SetState(kJukeBoxPlaying);
      if (mVessa) mVessa->SetState(kVessaStand);
    }
    // If the waitress has left her tuning state before the box was tuned, the box goes back to
    // ready and can be used again.
    if (mVessa && mVessa->GetState() != kVessaTune && mJukeBox->GetState() == kJukeBoxTuning)
      mJukeBox->SetState(kJukeBoxReady);
  }
}

// More than a query: in story play the first call that finds the room empty also starts the
// closing phase that Update counts down. The caller has to go on calling both until this returns
// true.
bool TGVLevel::Finished()
{
  TUserData* user = TUserData::GetInstance();
  if (!user) return false;
  // Endless play has no clock to run out; it ends when no more customers may be lost.
  if (!StoryMode()) return Record().customerscanlose == 0;

  // Time running out is not enough: blocking effects must be over, the queue empty and the seats
  // free.
  if (user->GetTimeLeft() > 0) return false;
  TGVRoomContract* contract = TGVRoomContract::GetInstance();
  if (contract && contract->CountBlockingEffects() > 0) return false;
  if (mQueue && !mQueue->EmptyQueue()) return false;
  for (TGVCustomerPlace* seat : mPlaces)
    if (seat->GetCustomer()) return false;

  mClosing = true;
  // The level ends at once if the waitress carries no dirty plate. Otherwise she has the grace
  // time to get rid of it, after which the level ends anyway.
  if (mGraceTime <= 0) return true;
  if (!mVessa) return true;
  return mVessa->GetItem(TGVVessa::kRightHand).code != TGVItemCodes::kItemDirtyPlate &&
         mVessa->GetItem(TGVVessa::kLeftHand).code != TGVItemCodes::kItemDirtyPlate;
}

bool TGVLevel::OnMouseMove(const TPoint& point)
{
  if (mQueue) mQueue->OnMouseMove(point);
  // While a customer is being dragged the hover object stays as it was; the queue has already been
  // given the move.
  if (mCursorGrab) return true;
  mHoverObject = nullptr;
  const TDrawSpec identity(TVec2(0, 0), 1.0f, 1.0f, 0);
  // The first object hit wins, so the order of mObjects decides between overlapping ones: seats,
  // then the room and stations as built, then the queue.
  for (TGVGameObject* object : mObjects)
  {
    if (object->HitTest(point, identity))
    {
      mHoverObject = object;
      break;
    }
  }
  UpdateCursor();
  return true;
}

bool TGVLevel::OnMouseDown(const TPoint& /*point*/)
{
  // The click goes to the object found by the last mouse move, not to one looked up from the
  // point, so a move has to come before the click.
  if (mHoverObject)
  {
    switch (mHoverObject->GetObjectID())
    {
    case kObjCustomerQueue:
      if (mQueue) mQueue->OnMouseDown();
      break;
    case kObjSuperFlame:
    {
      // Fired at once, without the waitress and whatever the tutorials locked.
      sItemInfo none = sItemInfo::Empty();
      mHoverObject->AquireItem(none, none, false);
      break;
    }
    default:
      // A click does not use the object directly: it joins the waitress's queue. Locked objects
      // are skipped.
      if (!mHoverObject->mLocked && mVessa) mVessa->AddObject(mHoverObject);
      break;
    }
  }
  UpdateCursor();
  return true;
}

bool TGVLevel::OnMouseUp(const TPoint& /*point*/)
{
  if (mQueue) mQueue->OnMouseUp();
  // Clearing the grab flag lets OnMouseMove look for a hover object again, unless UpdateCursor
  // finds the customer still held and sets it once more.
  mCursorGrab = mCursorOpen = mCursorClick = false;
  UpdateCursor();
  return true;
}

void TGVLevel::SetCursor(const char* name, bool& flag)
{
  // UpdateCursor runs every frame, so the platform is called only when the cursor changes. The
  // parameter refers to one of the four members: it is set after all are cleared, or it would be
  // wiped with them.
  if (flag) return;
  mCursorClick = mCursorOpen = mCursorGrab = mCursorArrow = false;
  flag = true;
  TResourceManager* resources = TResourceManager::GetInstance();
  TPlatform* platform = TPlatform::GetInstance();
  if (resources && platform) platform->SetCursor(resources->GetCursor(name), kCursorHotSpot, false);
}

// The order is the priority: a held customer comes before one under the mouse, then any hover
// object, then the plain arrow.
void TGVLevel::UpdateCursor()
{
  if (mQueue && mQueue->CustomerGrabbed())
    SetCursor(kCursorGrab, mCursorGrab);
  else if (mQueue && mQueue->CustomerOver())
    SetCursor(kCursorOpen, mCursorOpen);
  else if (mHoverObject)
    SetCursor(kCursorClick, mCursorClick);
  else
    SetCursor(kCursorArrow, mCursorArrow);
}

// The answer comes from the flags, not from the platform, and is empty while none is set, as when
// the constructor starts.
str TGVLevel::GetCursorName() const
{
  if (mCursorGrab) return str(kCursorGrab);
  if (mCursorOpen) return str(kCursorOpen);
  if (mCursorClick) return str(kCursorClick);
  if (mCursorArrow) return str(kCursorArrow);
  return str();
}

void TGVLevel::JukeBoxIncMood()
{
  // The lift goes through the queue alone; the seats are not visited here as they are in
  // ChangeCustomersMood.
  if (mQueue) mQueue->JukeBoxIncMood();
  TGVSound::Play(kMoodUpSound);
}

void TGVLevel::ChangeCustomersMood(int n)
{
  for (TGVCustomerPlace* seat : mPlaces)
  {
    TGVCustomer* customer = seat->GetCustomer();
    // Customers on their way out keep their mood. For the others the sign picks the call, so n =
    // -2 becomes DecreaseMood(2), while the queue below gets n with its sign.
    if (!customer || Leaving(customer)) continue;
    if (n > 0)
      customer->IncreaseMood(n, false);
    else
      customer->DecreaseMood(-n);
  }
  if (mQueue) mQueue->ChangeCustomersMood(n);
}
