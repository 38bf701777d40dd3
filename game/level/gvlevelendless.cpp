/*
 * Runs endless mode in a live level: goals that move on by steps read from XML, a game speed
 * raised at a fixed interval, upgrades applied to the scene, and the best score. StartEndless
 * loads the steps and sets the first goal; UpdateEndless then compares score with goal, counts
 * each reached goal as pending and moves the goal on. EndlessUpgrade takes one pending goal back,
 * raises the record's counters first and only then builds objects from them, swapping them in
 * through Replace. Goal, speed and the two upgrade counts live in TUserData, while the remaining
 * steps and the speed timer stay in the level.
 */
#include "level/gvlevel.h"

#include <algorithm>
#include <cstdlib>

#include "core/io/xmlnode.h"
#include "foundation/leveldata.h"
#include "foundation/resourcemanager.h"
#include "foundation/shupgrades.h"
#include "foundation/userdata.h"
#include "level/gvcustomerplace.h"
#include "level/gvcustomerqueue.h"
#include "level/gvepanelupgrade.h"
#include "level/gvroomcontract.h"
#include "level/gvvessa.h"
#include "level/placeholder.h"
#include "mac/debug.h"

TGVLevel* TGVLevel::msCurrent = nullptr;

namespace {

const char* const kEndlessFile = "config/levels/endless.xml";
// Element names below the endless node; InitEndlessGoals picks one by index, so the order has to
// match its mode test.
const char* const kDifficulties[] = {"easy", "medium", "hard"};
// An endless game has at most this many extra chairs.
const int kMaxEndlessChairs = 3;
// Where the waitress serves the extra chairs when the level element names no cells.
const TPoint kChairCells[kMaxEndlessChairs] = {{17, 23}, {16, 26}, {16, 29}};

// Raises a counter by one while it stays within max (unsigned, so a corrupt negative
// value counts as large); true when it changed.
bool Raise(int& counter, int max)
{
  // Max itself can be reached: with max 3, a counter of 2 gives 3 > 3, which is false, and rises
  // to 3; at 3 the test is 4 > 3 and the counter stays.
  if (unsigned(counter) + 1u > unsigned(max)) return false;
  ++counter;
  return true;
}

// A station id of a group of two: 100 x (members that exist) + the member's place.
int GroupId(int counter1, int counter2, int member)
{
  // Two members give 201 and 202, while a lone first member gives 101. The id of the first
  // therefore changes when the second appears, which is why a doubling rebuilds both.
  return 100 * ((counter1 != 0) + (counter2 != 0)) + member + 1;
}

TGVRoomContract& Contract()
{
  // The fallback is static so that the returned reference outlives the call.
  static TGVRoomContract none;
  TGVRoomContract* contract = TGVRoomContract::GetInstance();
  return contract ? *contract : none;
}

int World()
{
  TUserData* user = TUserData::GetInstance();
  return user ? int(user->mWorld) : 1;
}

// Every link to old in the scene points at replacement from now on.
void Relink(const std::list<TGVGameObject*>& objects, TGVGameObject* old, TGVGameObject* replacement)
{
  // Links are compared by address and rewritten in place. Replace calls this before it deletes
  // old, and while neither old nor replacement is in the list, so their own links stay untouched.
  for (TGVGameObject* object : objects)
    for (TGVGameObject*& link : object->mLinkedObjects)
      if (link == old) link = replacement;
}

}  // namespace

void TGVLevel::StartEndless()
{
  // A new game never inherits the offer of an earlier one.
  TGVEPanelUpgrade::mShuffleNeed = true;
  // The steps must be loaded before the goal is set, because SetEndlessGoal does nothing on an
  // empty list.
  InitEndlessGoals();
  SetEndlessGoal();
}

void TGVLevel::InitEndlessGoals()
{
  mEndlessGoals.clear();
  TUserData* user = TUserData::GetInstance();
  const int mode = user ? user->GetCurrGameMode() : TUserData::kEndlessEasy;
  // Every mode other than medium and hard falls back to index 0, easy.
  const char* difficulty = kDifficulties[mode == TUserData::kEndlessMedium ? 1 : mode == TUserData::kEndlessHard ? 2 : 0];
  TResourceManager* resources = TResourceManager::GetInstance();
  // A null at one stage passes down to node, and ReadEndlessGoals then clears the steps but leaves
  // the speed values as they were.
  TXmlNode* doc = resources ? resources->GetXml(kEndlessFile) : nullptr;
  TXmlNode* endless = doc ? doc->GetChild("endless") : nullptr;
  TXmlNode* node = endless ? endless->GetChild(difficulty) : nullptr;
  if (!node) WriteDbg("Level: %s has no endless/%s; the game keeps its goal and speed", kEndlessFile, difficulty);
  ReadEndlessGoals(node);
}

void TGVLevel::ReadEndlessGoals(const TXmlNode* node)
{
  mEndlessGoals.clear();
  if (!node) return;
  // The timer starts at the full delay, so the first speed-up comes one whole delay into the game.
  mSpeedUpDelay = mSpeedUpTimer = node->GetAttribute("delay_speed_up").to_float();
  mSpeedUpKoef = node->GetAttribute("koef_speed_up").to_float();
  mSpeedUpMax = node->GetAttribute("max_koef_speed").to_float();
  // Reading stops at the first absent or empty step: with dgoal_0, dgoal_1 and dgoal_3 given, only
  // the first two are used.
  for (int i = 0;; ++i)
  {
    str step = node->GetAttribute(str::getFormatted("dgoal_%d", i).c_str());
    if (step.length() == 0) break;
    mEndlessGoals.push_back(atoi(step.c_str()));
  }
  if (mEndlessGoals.empty()) WriteDbg("Level: the endless difficulty has no dgoal_0; the goal stays where it is");
}

void TGVLevel::SetEndlessGoal()
{
  TUserData* user = TUserData::GetInstance();
  if (!user || mEndlessGoals.empty()) return;
  // Steps add to the present goal. From a goal of 0, steps 100 and 200 give goals 100, 300, 500
  // and so on, with expert marks 200, 600 and 1000, as the last step is not popped.
  user->mGoal += unsigned(mEndlessGoals.front());
  user->mExpert = 2 * user->mGoal;
  if (mEndlessGoals.size() > 1) mEndlessGoals.pop_front();
}

void TGVLevel::UpdateEndless(float dt)
{
  TUserData* user = TUserData::GetInstance();
  // Without steps no goal is ever reached; a goal of 0 would count one every frame.
  if (!mEndlessGoals.empty() && unsigned(Record().levelscore) >= user->mGoal)
  {
    user->mEndlessGoalsPending = std::max(0, user->mEndlessGoalsPending + 1);
    SetEndlessGoal();
    if (mQueue) mQueue->AdvanceEndlessDifficulty();
  }
  // A delay of zero or less switches the speed-up off, without touching the goals above.
  if (mSpeedUpDelay <= 0) return;
  mSpeedUpTimer -= dt;
  if (mSpeedUpTimer > 0) return;
  // Restarting from the full delay drops any overshoot, so one long frame raises the speed once at
  // most.
  mSpeedUpTimer = mSpeedUpDelay;
  // The speed stays between 1 and the maximum, and 1 wins if the maximum is lower. With speed 1.4,
  // step 0.2 and maximum 1.5, the sum 1.6 is cut to 1.5.
  float speed = std::max(1.0f, user->mEndlessSpeed + mSpeedUpKoef);
  if (speed >= mSpeedUpMax) speed = std::max(mSpeedUpMax, 1.0f);
  user->mEndlessSpeed = speed;
}

// The caller must store the result in the member that named old, since old is deleted here.
// Without a replacement nothing changes and old comes back, so an alias stays valid either way.
template <class T>
T* TGVLevel::Replace(T* old, T* replacement, const char* what)
{
  if (!replacement)
  {
    WriteDbg("Level: the restaurant library makes no %s; the upgrade keeps the old one", what);
    return old;
  }
  if (old)
  {
    // Everything that refers to old is moved over before the delete: the scene list, the waitress,
    // the links of other objects, and last the state that old itself holds.
    mObjects.remove(old);
    if (mVessa) mVessa->ReplaceObject(old, replacement);
    Relink(mObjects, old, replacement);
    old->TransferState(replacement);
    // The pointer may rest on the object that goes; the next move finds what is there.
    if (mHoverObject == old) mHoverObject = nullptr;
    delete old;
  }
  // The replacement goes to the end of the list, not to the place old had, so it is updated and
  // hit-tested after the objects already there.
  mObjects.push_back(replacement);
  return replacement;
}

void TGVLevel::AddEndlessChair()
{
  TLevelData& r = Record();
  // EndlessUpgrade has already raised the counter, so chair runs from 1 to kMaxEndlessChairs and
  // chair - 1 is a valid index into kChairCells.
  const int chair = r.endlesschairs;
  TGVCustomerPlace* seat = new TGVCustomerPlace;
  // Unlike the objects Replace adds, a seat goes to the front and is updated and hit-tested before
  // the rest.
  mObjects.push_front(seat);
  mPlaces.push_back(seat);
  if (mVessa) mVessa->AddCustomerPlace(seat);
  if (mQueue) mQueue->AddCustomerPlace(seat);
  // The extra chairs take the numbers 4 to 6, which fills the room count of kEndlessSeatCount.
  seat->Init(kEndlessSeatCount, chair + 3);
  // The level element may name the cells its room serves the extra chairs from.
  TPoint cell = kChairCells[chair - 1];
  TUserData* user = TUserData::GetInstance();
  TXmlNode* extra = user && user->mLevelNode ? user->mLevelNode->GetChild("extra_places") : nullptr;
  TXmlNode* place = extra ? extra->GetChild(str::getFormatted("place%d", chair).c_str()) : nullptr;
  // Both coordinates must be given, otherwise the default pair is used whole: chair 2 without a
  // complete place2 element is served from {16, 26}.
  if (place && place->GetAttribute("x").length() && place->GetAttribute("y").length())
    cell = TPoint{atoi(place->GetAttribute("x").c_str()), atoi(place->GetAttribute("y").c_str())};
  seat->SetControlPoint(cell);
  if (!TPlaceHolder::Get()) TPlaceHolder::Create();
  TPlaceHolder::Get()->AddPlace(seat);
}

// Looks at the scene alone, not at the counters. The speed-ups of the main stations need both
// stations of their side, while a super flame needs just one. A chair fits at any time because its
// limit is kept by Raise, and ids not listed, decorations among them, never fit.
bool TGVLevel::EndlessUpgradeFits(int id) const
{
  typedef TSHUpgrades U;
  switch (id)
  {
  case U::kUpgVessaSpeedUp: return mVessa != nullptr;
  case U::kUpgQuenbySpeedUp: return mCook != nullptr;
  case U::kUpgCoffee: return mCoffeeSt == nullptr;
  case U::kUpgCoffeePowerUp: return mCoffeeSt != nullptr;
  case U::kUpgSmoothieDouble: return mSmoothiesSt1 && !mSmoothiesSt2;
  case U::kUpgMCTwoPlaces: return mItemPlace1 && !mItemPlace2;
  case U::kUpgMLDouble: return mLeftSt1 && !mLeftSt2;
  case U::kUpgMLSpeedUp: return mLeftSt1 && mLeftSt2;
  case U::kUpgSuperFlameLeft: return (mLeftSt1 || mLeftSt2) && !mSuperFlameLeft;
  case U::kUpgMRDouble: return mRightSt1 && !mRightSt2;
  case U::kUpgMRSpeedUp: return mRightSt1 && mRightSt2;
  case U::kUpgSuperFlameRight: return (mRightSt1 || mRightSt2) && !mSuperFlameRight;
  case U::kUpgJukeBox: return mJukeBox == nullptr;
  case U::kUpgJukeBoxPowerUp: return mJukeBox != nullptr;
  case U::kUpgChili: return mChiliSt == nullptr;
  case U::kUpgChiliPowerUp: return mChiliSt != nullptr;
  case U::kUpgChair: return true;
  default: return false;
  }
}

void TGVLevel::RecountEndlessUpgrades()
{
  TUserData* user = TUserData::GetInstance();
  // The candidates depend on the counters and on the scene, so the count is taken after both have
  // changed.
  if (user) user->mEndlessUpgradesOpen = int(TGVEPanelUpgrade::Candidates(Record(), this).size());
}

void TGVLevel::EndlessUpgrade(int id)
{
  typedef TSHUpgrades U;
  TUserData* user = TUserData::GetInstance();
  if (!user) return;
  // The pending goal is used up even when the id raises nothing below.
  user->mEndlessGoalsPending = std::max(0, user->mEndlessGoalsPending - 1);
  TLevelData& r = Record();
  TGVRoomContract& make = Contract();
  const int world = World();

  bool raised = false;
  // Chairs have a counter and a limit of their own and do not go through ApplyPurchase.
  if (id == U::kUpgChair)
    raised = Raise(r.endlesschairs, kMaxEndlessChairs);
  else if (U::IsValid(id) && !U::IsDecoration(id))
    raised = U::ApplyPurchase(id, r);
  if (!raised)
  {
    if (U::IsValid(id) && !U::IsDecoration(id))
      WriteDbg("Level: endless upgrade %d is already at its top; nothing is built", id);
    RecountEndlessUpgrades();
    return;
  }

  switch (id)
  {
  case U::kUpgVessaSpeedUp:
    if (mVessa) mVessa->Upgrade();
    break;
  case U::kUpgQuenbySpeedUp:
    if (mCook) mCook->Upgrade();
    break;
  case U::kUpgCoffeePowerUp:
  case U::kUpgCoffee:
    mCoffeeSt = Replace(mCoffeeSt, make.CreateCoffeeSt(), "coffee station");
    break;
  case U::kUpgSmoothieDouble:
  {
    // These are the counters after the purchase; with both non-zero the ids are 201 and 202.
    const int c1 = r.upgsmoothie1;
    const int c2 = r.upgsmoothie2;
    mSmoothiesSt1 = Replace(mSmoothiesSt1, make.CreateSmoothiesSt(GroupId(c1, c2, 0)), "smoothie station");
    mSmoothiesSt2 = Replace(mSmoothiesSt2, make.CreateSmoothiesSt(GroupId(c1, c2, 1)), "smoothie station");
    break;
  }
  case U::kUpgMCTwoPlaces:
  {
    TGVStation* second = mItemPlace2;
    mItemPlace1 = Replace(mItemPlace1, make.CreateItemPlace(201), "counter place");
    mItemPlace2 = Replace(second, make.CreateItemPlace(202), "counter place");
    if (mCook)
    {
      // Relink could only redirect the link to the first place. The list is rebuilt so that the
      // new second place is linked as well.
      mCook->mLinkedObjects.clear();
      for (TGVStation* place : {mItemPlace1, mItemPlace2})
        if (place) mCook->mLinkedObjects.push_back(place);
    }
    if (mRoom) mRoom->UpgradeCenterSt();
    break;
  }
  case U::kUpgMLDouble:
  case U::kUpgMLSpeedUp:
  case U::kUpgMRDouble:
  case U::kUpgMRSpeedUp:
  {
    const bool left = id == U::kUpgMLDouble || id == U::kUpgMLSpeedUp;
    const int c1 = left ? r.upggarnishst1 : r.upgmeatst1;
    const int c2 = left ? r.upggarnishst2 : r.upgmeatst2;
    // References to the members let one branch serve both sides and still store the new pointers
    // in the level.
    TGVMainStBase*& st1 = left ? mLeftSt1 : mRightSt1;
    TGVMainStBase*& st2 = left ? mLeftSt2 : mRightSt2;
    TGVSuperFlameBase*& flame = left ? mSuperFlameLeft : mSuperFlameRight;
    const char* what = left ? "left main station" : "right main station";
    // A doubling builds the second beside the first, which moves over to its new place.
    TGVMainStBase* first = st1 ? st1 : st2;
    // When only st2 exists it is passed as first, and second must then be null, or the same
    // station would be replaced and deleted twice.
    TGVMainStBase* second = st1 ? st2 : nullptr;
    // This call may delete the station st2 points at, so the next one works from the local second
    // and overwrites st2.
    st1 = Replace(first, make.CreateMainSt(GroupId(c1, c2, 0), left), what);
    st2 = Replace(second, make.CreateMainSt(GroupId(c1, c2, 1), left), what);
    // A flame built over the old stations is rebuilt over the new ones, never left
    // pointing at deleted ones.
    if (flame)
    {
      str file = str::getFormatted(left ? "config/%d/o_super_flame_left.xml" : "config/%d/o_super_flame_right.xml", world);
      flame = Replace(flame, make.CreateSuperFlame(file, st1, st2), left ? "left super flame" : "right super flame");
    }
    break;
  }
  case U::kUpgSuperFlameLeft:
  case U::kUpgSuperFlameRight:
  {
    const bool left = id == U::kUpgSuperFlameLeft;
    TGVSuperFlameBase*& flame = left ? mSuperFlameLeft : mSuperFlameRight;
    str file = str::getFormatted(left ? "config/%d/o_super_flame_left.xml" : "config/%d/o_super_flame_right.xml", world);
    // Either station may be null here, since EndlessUpgradeFits accepts a side with one station.
    flame = Replace(flame, make.CreateSuperFlame(file, left ? mLeftSt1 : mRightSt1, left ? mLeftSt2 : mRightSt2),
                    left ? "left super flame" : "right super flame");
    break;
  }
  case U::kUpgJukeBox:
  case U::kUpgJukeBoxPowerUp:
    mJukeBox = Replace(mJukeBox, make.CreateJukeBox(), "jukebox");
    break;
  case U::kUpgChili:
  case U::kUpgChiliPowerUp:
    mChiliSt = Replace(mChiliSt, make.CreateChiliSt(r.upgchili), "chili station");
    break;
  case U::kUpgChair:
    AddEndlessChair();
    break;
  default:
    break;
  }
  RecountEndlessUpgrades();
}

bool TGVLevel::StoreEndlessBest()
{
  TUserData* user = TUserData::GetInstance();
  if (!user) return false;
  const int mode = user->GetCurrGameMode();
  const int world = int(user->mWorld);
  // Both values index the best-score table less one, so a mode or world out of range has to leave
  // before the access.
  if (mode < TUserData::kEndlessEasy || mode > TUserData::kEndlessHard || world < 1 || world > TUserData::kWorldCount)
    return false;
  int& best = user->mEndlessBest[world - 1][mode - 1];
  const bool better = unsigned(user->GetLevelScore()) > unsigned(best);
  if (better) best = int(user->GetLevelScore());
  // Saving happens whether or not the score was better; an equal score does not count as better.
  user->SaveEndless();
  return better;
}
