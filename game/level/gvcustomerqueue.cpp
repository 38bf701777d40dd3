/*
 * Feeds the entrance line of a level. Init reads the slot layout and the level's arrivals into a
 * list sorted by time, in which a cursor marks the next one. Update first ages, deletes and moves
 * up the waiting parties, then lets AddCustomer count down the cursor's entry. Once that is due
 * and the last slot is free, the line shifts back and a new party takes slot 0, using up one entry
 * per guest. Endless mode wraps the cursor round the list and can simplify new guests through
 * mRestriction; story mode stops at the end.
 */
#include "level/gvcustomerqueue.h"

#include <algorithm>
#include <cstdlib>

#include "core/app/platform.h"
#include "core/io/xmlnode.h"
#include "foundation/configreader.h"
#include "foundation/resourcemanager.h"
#include "foundation/userdata.h"
#include "level/gvcustomer.h"
#include "level/gvcustomergroup.h"
#include "level/gvcustomerplace.h"
#include "level/gvsound.h"
#include "mac/debug.h"

const char* const TGVCustomerQueue::kQueueXml = "config/c_customers_queue.xml";

namespace {

const char kOneAppears[] = "audio/sfx/game/person_appears.ogg";
const char kTwoAppear[] = "audio/sfx/game/2person_appear.ogg";
// More slots than any entrance has room for: a larger count is a broken file.
const int kMaxSlots = 64;

// Both helpers read 0 from a null node, so a null queue node leaves the line without slots.
float AttrFloat(TXmlNode* node, const char* name)
{
  return node ? float(atof(node->GetAttribute(name).c_str())) : 0.0f;
}

int AttrInt(TXmlNode* node, const char* name)
{
  return node ? TConfigReader::ParseInt(node->GetAttribute(name)) : 0;
}

int CurrentWorld()
{
  TUserData* user = TUserData::GetInstance();
  return user ? int(user->mWorld) : 1;
}

// The order numbers that name a simple item the customer orders alone.
bool SimpleOrder(int number)
{
  // Tested on order_5 only. Number 9 is left out because AddCustomer treats it as an extra to a
  // plate.
  switch (number)
  {
    case 1:
    case 2:
    case 10:
    case 12:
    case 15:
    case 16:
    case 17:
      return true;
    default:
      return false;
  }
}

const int kDessertOrder = 9;

}  // namespace

TGVCustomerQueue::TGVCustomerQueue()
  : mRestriction(nullptr),
    mCursor(mSpawnList.end()),
    mSlotCount(0),
    mShuffleTimer(0),
    mMinCustomerOff(0),
    mMaxCustomerOff(0),
    mMinShuffleTime(0),
    mMaxShuffleTime(0),
    mFirstSpawn(true)
{
  // Seeding comes before Init, which in endless mode already draws a random start entry.
  if (TPlatform* platform = TPlatform::GetInstance()) mRandom.Seed(platform->Rand());
  Init();
}

TGVCustomerQueue::~TGVCustomerQueue()
{
  for (TGVCustomerGroup*& party : mSlots)
  {
    delete party;
    party = nullptr;
  }
  mSlots.clear();
  mSpawnList.clear();
}

bool TGVCustomerQueue::Endless() const
{
  TUserData* user = TUserData::GetInstance();
  return user && user->mGameMode != TUserData::kStory;
}

float TGVCustomerQueue::Random()
{
  return TGVCustomer::RandomUnit(mRandom);
}

void TGVCustomerQueue::Init()
{
  TResourceManager* resources = TResourceManager::GetInstance();
  TXmlNode* queue = TConfigReader::Child(resources ? resources->GetXml(kQueueXml) : nullptr, "customers_queue", kQueueXml);
  mSlotCount = AttrInt(queue, "num_places_in_queue");
  if (mSlotCount < 0 || mSlotCount > kMaxSlots)
  {
    WriteDbg("%s: num_places_in_queue=%d is refused; the entrance has no room", kQueueXml, mSlotCount);
    // With no slots AddCustomer and CanEnter let nobody in, and the vectors below stay empty.
    mSlotCount = 0;
  }
  mMinCustomerOff = AttrInt(queue, "min_customer_off");
  mMaxCustomerOff = AttrInt(queue, "max_customer_off");
  mMinShuffleTime = AttrFloat(queue, "min_shuffle_time");
  mMaxShuffleTime = AttrFloat(queue, "max_shuffle_time");
  // The vector holds plain pointers, so the parties must be deleted before assign overwrites them.
  for (TGVCustomerGroup* party : mSlots) delete party;
  mSlots.assign(size_t(mSlotCount), nullptr);
  mSlotPositions.assign(size_t(mSlotCount), TVec2());
  for (int i = 0; i < mSlotCount; ++i)
  {
    // The file counts from 1: slot 0 stands at pos_x1, pos_y1.
    str x = str::getFormatted("pos_x%d", i + 1), y = str::getFormatted("pos_y%d", i + 1);
    mSlotPositions[size_t(i)] = TVec2(AttrFloat(queue, x.c_str()), AttrFloat(queue, y.c_str()));
  }

  TUserData* user = TUserData::GetInstance();
  InitCustomersList(user ? user->mLevelNode : nullptr);
  if (mSpawnList.empty())
    mCursor = mSpawnList.end();
  else if (Endless())
    SetCustomerIterator();
  else
    mCursor = mSpawnList.begin();
  // Endless mode starts with the strictest step; null leaves party sizes and orders as the file
  // has them.
  mRestriction = Endless() ? &TGVCustomerQueue::RestrictCustomerAfterGoal0 : nullptr;
}

void TGVCustomerQueue::InitCustomersList(TXmlNode* level)
{
  mSpawnList.clear();
  // Clearing invalidates the cursor, so it is reset at once, also for the early return without a
  // level node.
  mCursor = mSpawnList.end();
  if (!level) return;
  // The numbering must have no gaps: if customer3 is missing, customer4 of that line is not read,
  // and a missing line ends the reading altogether.
  for (int line = 1; line <= kLineCount; ++line)
  {
    str lineName = str::getFormatted("line%d", line);
    TXmlNode* lineNode = level->GetChild(lineName.c_str());
    if (!lineNode) break;
    for (int n = 1; n <= kCustomersPerLine; ++n)
    {
      str name = str::getFormatted("customer%d", n);
      TXmlNode* node = lineNode->GetChild(name.c_str());
      if (!node) break;
      TCustomer entry;
      entry.kind = GetType(AttrInt(node, "type"));
      entry.color = AttrInt(node, "color") + 1;
      entry.count = AttrInt(node, "count");
      entry.order_1 = AttrInt(node, "order_1");
      entry.order_2 = AttrInt(node, "order_2");
      entry.order_3 = AttrInt(node, "order_3");
      entry.order_4 = AttrInt(node, "order_4");
      entry.order_5 = AttrInt(node, "order_5");
      entry.time = AttrFloat(node, "time");
      entry.abs_time = AttrFloat(node, "abs_time");
      entry.skipNoted = false;
      // A multiset inserts an equal key after the ones it holds.
      mSpawnList.insert(entry);
    }
  }
}

const TGVCustomerQueue::TCustomer* TGVCustomerQueue::GetCurrentEntry() const
{
  return mCursor == mSpawnList.end() ? nullptr : &*mCursor;
}

void TGVCustomerQueue::SetCustomerIterator()
{
  if (mSpawnList.empty())
  {
    mCursor = mSpawnList.end();
    return;
  }
  mCursor = mSpawnList.begin();
  // Random is below 1, so there are 0 to size - 1 steps: with 10 entries and 0.37 the cursor moves
  // 3 entries on.
  const int steps = int(float(mSpawnList.size()) * Random());
  for (int i = 0; i < steps; ++i) IncCustomerIterator();
}

void TGVCustomerQueue::IncCustomerIterator()
{
  if (mCursor == mSpawnList.end()) return;
  ++mCursor;
  // In story mode the cursor stays at the end, which AddCustomer takes as no more arrivals.
  if (mCursor == mSpawnList.end() && Endless()) mCursor = mSpawnList.begin();
}

// The slot from must hold a party and the slot to must be empty, or the party there would be lost
// without being deleted. Both callers check this.
void TGVCustomerQueue::MoveParty(int from, int to)
{
  mSlots[size_t(to)] = mSlots[size_t(from)];
  mSlots[size_t(from)] = nullptr;
  mSlots[size_t(to)]->SetQueuePosition(mSlotPositions[size_t(to)]);
}

// Deleting comes first, so a gap starts closing in the same frame. The moving pass runs upwards to
// let those behind follow at once: with A, gap, B, C, B goes to slot 1 and C to the slot 2 it
// left.
void TGVCustomerQueue::UpdateCustomers(float dt)
{
  for (TGVCustomerGroup*& party : mSlots)
  {
    if (!party) continue;
    if (party->NeedDelete())
    {
      delete party;
      party = nullptr;
    }
    else
    {
      party->Update(dt);
    }
  }
  // One slot per frame towards the entry.
  for (int i = 1; i < mSlotCount; ++i)
    if (!mSlots[size_t(i - 1)] && mSlots[size_t(i)]) MoveParty(i, i - 1);
}

void TGVCustomerQueue::Update(float dt)
{
  // Waiting parties are updated even when the conditions below stop new arrivals.
  UpdateCustomers(dt);
  TUserData* user = TUserData::GetInstance();
  if (!user) return;
  if (Endless())
  {
    if (user->GetPlayData().customerscanlose != 0) AddCustomer(dt);
  }
  else if (user->mTimeLeft > 0)
  {
    AddCustomer(dt);
  }
}

// Holds the conditions AddCustomer checks besides the wait, so when this is true and AddCustomer
// still returns false, the entry was either waiting or skipped.
bool TGVCustomerQueue::CanEnter() const
{
  return !mLocked && mCursor != mSpawnList.end() && mSlotCount > 0 && !mSlots[size_t(mSlotCount - 1)];
}

bool TGVCustomerQueue::AddCustomer(float dt)
{
  const bool endless = Endless();
  if (endless)
  {
    // The timer starts at 0, so the first endless call shuffles. It comes before the lock test and
    // runs on unscaled time, so a locked queue is reshuffled too.
    mShuffleTimer -= dt;
    if (mShuffleTimer <= 0)
    {
      mShuffleTimer = mMinShuffleTime + (mMaxShuffleTime - mMinShuffleTime) * Random();
      for (int i = 0; i < mMinCustomerOff + int(float(mMaxCustomerOff - mMinCustomerOff + 1) * Random()); ++i)
        IncCustomerIterator();
    }
  }
  if (mLocked || mCursor == mSpawnList.end()) return false;

  // Elements of a multiset are const; time, color and skipNoted are mutable and may change in
  // place because the order depends on abs_time alone.
  const TCustomer& entry = *mCursor;
  if (mFirstSpawn)
  {
    entry.time = kFirstArrival;
    mFirstSpawn = false;
  }
  if (endless)
  {
    // Endless is true only when the user data exists, so the pointer needs no test.
    TUserData* user = TUserData::GetInstance();
    dt *= user->mEndlessSpeed;
  }
  // At an endless speed of 2, a frame of 0.05 s takes 0.1 s off the wait.
  entry.time -= dt;
  if (entry.time > 0) return false;

  if (entry.count < 1)
  {
    // Nobody arrives for such an entry; left as it is it would stay due for ever.
    if (!entry.skipNoted)
      WriteDbg("Spawn entry at abs_time %g has count %d; it is skipped", double(entry.abs_time), entry.count);
    entry.skipNoted = true;
    IncCustomerIterator();
    return false;
  }
  // The entry stays due while the line is full and enters once the last slot is free, unless an
  // endless shuffle moves the cursor first.
  if (mSlotCount <= 0 || mSlots[size_t(mSlotCount - 1)]) return false;

  // Read from the first entry before the cursor moves: the members share its kind, but each takes
  // colour and order from its own entry.
  const int kind = entry.kind;
  // While a restriction is set, guests come alone whatever the count says.
  const int size = mRestriction ? 1 : entry.count;

  // Runs from the back, so each step empties the slot the next one fills. As the last slot is
  // free, slot 0 ends up empty: A, B, gap, gap becomes gap, A, B, gap.
  for (int i = mSlotCount - 1; i >= 1; --i)
    if (!mSlots[size_t(i)] && mSlots[size_t(i - 1)]) MoveParty(i - 1, i);

  TGVCustomerGroup* party = new TGVCustomerGroup;
  for (TGVCustomerPlace* seat : mPlaces) party->AddCustomerPlace(seat);

  for (int m = 0; m < size; ++m)
  {
    // A story list that runs out in the middle of a party gives a smaller party.
    if (mCursor == mSpawnList.end()) break;
    const TCustomer& member = *mCursor;
    TGVCustomer* customer = new TGVCustomer;
    customer->mKind = kind;
    // Only the first of a party is charged when the whole party walks out.
    if (m > 0 && size > 1) customer->mLeader = false;
    if (endless)
    {
      // Every seat colour alike; shifting the file's colour and wrapping past 5 would all
      // but lose colour 6 and favour colour 1.
      member.color = 1 + std::min(5, int(6.0f * Random()));
    }
    customer->SetColor(member.color);

    // The unused parts must be 0, since the restrictions test them to see what was ordered.
    for (int& part : customer->mOrder) part = 0;
    // A simple item in order_5 wins over order_1, and a plate is built only when neither applies.
    // Then order_2 = 3, order_3 = 5 and order_4 = 7 give plate, left 1, right 1, sauce 1.
    if (SimpleOrder(member.order_5))
    {
      customer->mOrder[0] = GetItem(member.order_5);
    }
    else if (GetItem(member.order_1) != 0)
    {
      customer->mOrder[0] = GetItem(member.order_1);
    }
    else
    {
      customer->mOrder[0] = TGVItemCodes::kItemPlate;
      customer->mOrder[1] = GetItem(member.order_2);
      customer->mOrder[2] = GetItem(member.order_3);
      customer->mOrder[3] = GetItem(member.order_4);
      if (member.order_5 == kDessertOrder) customer->mWantsDessert = true;
    }

    // A party of three plays the second sound once, at its second member.
    if (size == 1)
      TGVSound::Play(kOneAppears);
    else if (m == 1)
      TGVSound::Play(kTwoAppear);

    party->AddCustomer(customer);
    IncCustomerIterator();
    // Runs before Init, so that Init meets the final kind and order.
    if (mRestriction) (this->*mRestriction)(customer);
    customer->Init();
    customer->SetState(kCustomerAppear);
  }

  party->SetQueuePosition(mSlotPositions[0]);
  mSlots[0] = party;
  return true;
}

// Passes time in small steps: a wait of 1 s takes about ten calls in story mode. The waiting
// parties are not updated in between.
void TGVCustomerQueue::ForceCustomer(int n)
{
  int entered = 0;
  while (entered < n && CanEnter())
  {
    const TCustomer* due = &*mCursor;
    // Kept to notice a stuck wait: near 4000000 s neighbouring floats are 0.25 apart, so taking
    // off 0.1 rounds back to the same value.
    const float before = due->time;
    // The first arrival gets a new time, perhaps a longer one, which must not pass for a stuck
    // wait.
    const bool first = mFirstSpawn;
    if (AddCustomer(kForceStep))
    {
      ++entered;
    }
    else if (!first && mCursor != mSpawnList.end() && &*mCursor == due && due->time > 0 && !(due->time < before))
    {
      // A wait the step cannot shorten would never come due.
      WriteDbg("A forced arrival waits %g s, too long to bring forward", double(due->time));
      break;
    }
  }
}

void TGVCustomerQueue::AddCustomerPlace(TGVCustomerPlace* seat)
{
  if (!seat) return;
  mPlaces.push_back(seat);
  // A new party is given mPlaces when it is made; those already waiting have to be told here.
  for (TGVCustomerGroup* party : mSlots)
    if (party) party->AddCustomerPlace(seat);
}

// Null stays null, so further calls, or calls in story mode, change nothing.
void TGVCustomerQueue::AdvanceEndlessDifficulty()
{
  if (mRestriction == &TGVCustomerQueue::RestrictCustomerAfterGoal0)
    mRestriction = &TGVCustomerQueue::RestrictCustomerAfterGoal1;
  else if (mRestriction == &TGVCustomerQueue::RestrictCustomerAfterGoal1)
    mRestriction = &TGVCustomerQueue::RestrictCustomerAfterGoal2;
  else if (mRestriction == &TGVCustomerQueue::RestrictCustomerAfterGoal2)
    mRestriction = nullptr;
}

void TGVCustomerQueue::RestrictCustomerAfterGoal0(TGVCustomer* customer)
{
  // The test is on the mapped kind but the draw is on the file's type 0 or 1, which in world 3
  // gives kind 0 or 6.
  if (customer->mKind > 1) customer->mKind = GetType(int(2.0f * Random()));
  // Clears part 1 or part 2 at random, so a plate with both keeps one of them.
  if (customer->mOrder[1] && customer->mOrder[2]) customer->mOrder[1 + int(2.0f * Random())] = 0;
  customer->mOrder[3] = 0;
}

// Looser than the step before: types 0 to 2 are drawn, and the last part of the order stays.
void TGVCustomerQueue::RestrictCustomerAfterGoal1(TGVCustomer* customer)
{
  if (customer->mKind > 2) customer->mKind = GetType(int(3.0f * Random()));
  if (customer->mOrder[1] && customer->mOrder[2]) customer->mOrder[1 + int(2.0f * Random())] = 0;
}

// Orders stay whole here, but guests still come alone because a restriction is set.
void TGVCustomerQueue::RestrictCustomerAfterGoal2(TGVCustomer* customer)
{
  if (customer->mKind > 3) customer->mKind = GetType(int(4.0f * Random()));
}

bool TGVCustomerQueue::HitTest(const TPoint& point, const TDrawSpec& spec)
{
  bool hit = false;
  // The highest slot that is hit wins; parties after it are reset, so an earlier hover does not
  // linger on them.
  for (int i = mSlotCount - 1; i >= 0; --i)
  {
    TGVCustomerGroup* party = mSlots[size_t(i)];
    if (!party) continue;
    if (hit)
      party->ResetOverCustomer();
    else
      hit = party->HitTest(point, spec);
  }
  return hit;
}

void TGVCustomerQueue::OnMouseMove(const TPoint& point)
{
  // Looked up once, so that all parties are given the same seat, or null.
  TGVCustomerPlace* seat = HitPlaces(point);
  for (TGVCustomerGroup* party : mSlots)
    if (party) party->OnMouseMove(point, seat);
}

TGVCustomerPlace* TGVCustomerQueue::HitPlaces(const TPoint& point)
{
  for (TGVCustomerPlace* seat : mPlaces)
    if (seat->HitTestBBoxSitting(point)) return seat;
  return nullptr;
}

void TGVCustomerQueue::OnMouseDown()
{
  for (TGVCustomerGroup* party : mSlots)
    if (party) party->OnMouseDown();
}

void TGVCustomerQueue::OnMouseUp()
{
  for (TGVCustomerGroup* party : mSlots)
    if (party) party->OnMouseUp();
}

bool TGVCustomerQueue::EmptyQueue() const
{
  for (TGVCustomerGroup* party : mSlots)
    if (party) return false;
  return true;
}

bool TGVCustomerQueue::CustomerGrabbed() const
{
  for (TGVCustomerGroup* party : mSlots)
    if (party && party->IsGrabbed()) return true;
  return false;
}

bool TGVCustomerQueue::CustomerOver() const
{
  for (TGVCustomerGroup* party : mSlots)
    if (party && party->IsHovered()) return true;
  return false;
}

void TGVCustomerQueue::JukeBoxIncMood()
{
  for (TGVCustomerGroup* party : mSlots)
    if (party) party->JukeBoxIncMood();
}

void TGVCustomerQueue::ChangeCustomersMood(int amount)
{
  for (TGVCustomerGroup* party : mSlots)
    if (party) party->ChangeCustomersMood(amount);
}

void TGVCustomerQueue::SetCustomersDenyDecreaseMood(bool deny)
{
  for (TGVCustomerGroup* party : mSlots)
    if (party) party->SetDenyDecreaseMood(deny);
}

// Sets the flag of parties now in line, not the queue's own mLocked, so it does not stop arrivals.
// The flag stays with a party when it changes slot.
void TGVCustomerQueue::SetLockCustomers(bool lock, int count)
{
  for (int i = 0; i < mSlotCount && i != count; ++i)
    if (mSlots[size_t(i)]) mSlots[size_t(i)]->mLocked = lock;
}

int TGVCustomerQueue::GetType(int type)
{
  return GetType(type, CurrentWorld());
}

int TGVCustomerQueue::GetType(int type, int world)
{
  static const int kKinds[5][6] = {
    {0, 1, 2, 0, 0, 0}, {0, 1, 2, 3, 4, 5}, {0, 6, 7, 8, 4, 5}, {0, 6, 7, 8, 9, 2}, {0, 1, 9, 3, 4, 5},
  };
  if (type < 0 || type > 5) return 0;
  // Worlds 1 to 4 use rows 0 to 3 and any other world row 4: type 1 gives kind 6 in world 3 but
  // kind 1 in world 5.
  const int row = world >= 1 && world <= 4 ? world - 1 : 4;
  return kKinds[row][type];
}

int TGVCustomerQueue::GetItem(int number)
{
  switch (number)
  {
    case 1: return TGVItemCodes::kItemCentre1;
    case 2: return TGVItemCodes::kItemCentre2;
    case 3: return TGVItemCodes::kItemLeft1;
    case 4: return TGVItemCodes::kItemLeft2;
    case 5: return TGVItemCodes::kItemRight1;
    case 6: return TGVItemCodes::kItemRight2;
    case 7: return TGVItemCodes::kItemSauce1;
    case 8: return TGVItemCodes::kItemSauce2;
    case 9: return TGVItemCodes::kItemDessert;
    case 10: return TGVItemCodes::kItemSnackBottom;
    case 12: return TGVItemCodes::kItemSmoothie1;
    case 13: return TGVItemCodes::kItemLeft3;
    case 14: return TGVItemCodes::kItemRight3;
    case 15: return TGVItemCodes::kItemSnackTop1;
    case 16: return TGVItemCodes::kItemSnackTop2;
    case 17: return TGVItemCodes::kItemSmoothie2;
    // Number 11 has no item and ends here too, like 0 for an unused order.
    default: return TGVItemCodes::kItemNone;
  }
}
