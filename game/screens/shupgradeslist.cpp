/*
 * Works out and sells one visit's offer from three records: the previous data says what is owned,
 * the restaurant's opening record says what was not paid for, and purchases go into the working
 * data. Construction resets the working data and runs Init, which makes the objects, decides what
 * to own, charge, remove or offer, and lays out the row. Upgrade then takes a button off the row,
 * lowers mCash and raises the working counters. SaveChanges is a separate call that must follow
 * for the purchases to be stored.
 */
#include "screens/shupgradeslist.h"

#include <algorithm>
#include <climits>

#include "core/gfx/sprite.h"
#include "foundation/leveldata.h"
#include "foundation/metrics.h"
#include "foundation/shupgrades.h"
#include "foundation/userdata.h"
#include "level/gvsound.h"
#include "mac/debug.h"
#include "restaurant/gvobjectconfig.h"
#include "screens/shbuttonspanel.h"
#include "screens/shccafenamebadge.h"
#include "screens/shcounters.h"
#include "screens/shshopbutton.h"
#include "screens/shshopconfig.h"
#include "screens/shshopobject.h"
#include "screens/shtrees.h"

namespace {

const char* const kBuySound = "audio/sfx/shop/click_buy_button.ogg";
const int kTreesWorld = 2;
const int kStudioWorld = 5;

// Records to read when there is no player: every counter at its default.
const TLevelData& DefaultRecord()
{
  static const TLevelData record;
  return record;
}

// Only the top is clamped, so 3000000000 becomes 2147483647; the cash passed in is already kept
// from going below 0.
int ClampToInt(int64_t value)
{
  return int(std::min<int64_t>(value, INT_MAX));
}

}  // namespace

TSHUpgradesList::TSHUpgradesList(TSHButtonsPanel* panel)
  : mCash(0), mHasNewButtons(false), mMaxButtonsInList(0), mFirstButtonPosition(0, 0), mButtonOffset(0, 0),
    mRollSpeed(0.0f), mPanel(panel), mObjects(TSHUpgrades::kUpgCount, nullptr)
{
  if (TUserData* user = TUserData::GetInstance())
  {
    mCash = std::max<int64_t>(0, user->GetCash());
    // The working data starts again from the previous record, so purchases an earlier visit did
    // not store are dropped.
    user->GetPlayData() = user->mPrevData;
  }
  Init();
}

TSHUpgradesList::~TSHUpgradesList()
{
  for (TSHShopObject*& object : mObjects)
  {
    delete object;
    object = nullptr;
  }
  for (TSHShopButton* button : mButtons) delete button;
  mButtons.clear();
}

void TSHUpgradesList::Init()
{
  TXmlNode* shop = TSHShopConfig::Shop();
  if (!shop)
  {
    // Without prices every upgrade would be free; the visit offers nothing instead.
    WriteDbg("Shop: %s is missing; the shop offers nothing", TSHShopConfig::Path().c_str());
    return;
  }
  mMaxButtonsInList = TGVObjectConfig::Int(shop, "max_num_buttons_in_list");
  mFirstButtonPosition =
    TVec2(TGVObjectConfig::Float(shop, "first_button_pos_x"), TGVObjectConfig::Float(shop, "first_button_pos_y"));
  mButtonOffset = TVec2(TGVObjectConfig::Float(shop, "buttons_off_x"), TGVObjectConfig::Float(shop, "buttons_off_y"));
  mRollSpeed = TGVObjectConfig::Float(shop, "roll_speed");
  // The order matters: Decide looks up and deletes what MakeObjects built, and DropUnsold needs
  // the buttons Decide made. The new flag is gathered last, so a button that was dropped cannot
  // set it.
  MakeObjects();
  Decide();
  DropUnsold();
  mHasNewButtons = false;
  for (TSHShopButton* button : mButtons) mHasNewButtons = mHasNewButtons || button->mNew;
  UpdateButtonsList();
}

void TSHUpgradesList::MakeObjects()
{
  const int world = World();
  for (int id = 0; id < TSHUpgrades::kUpgCount; ++id)
  {
    TSHShopObject* object = nullptr;
    // The chair's slot stays null, so code that walks mObjects has to check each entry.
    if (id == TSHUpgrades::kUpgChair)
      continue;
    else if (id == TSHUpgrades::kUpgCounters)
      object = new TSHCounters(id);
    else if (id == TSHUpgrades::kUpgInterior01 && world == kTreesWorld)
      object = new TSHTrees(id);
    else if ((id == TSHUpgrades::kUpgInterior03 && world == kTreesWorld) ||
             (id == TSHUpgrades::kUpgInterior01 && world == kStudioWorld))
      object = new TSHCCafeNameBadge(id);
    else
      object = new TSHShopObject(id);
    object->Init();
    object->SetState(TSHShopObject::kNotOwned);
    mObjects[id] = object;
  }
}

// The order of these calls is the order of the row, since Offer normally appends. New second-level
// offers go to the front instead, so a later one lands before an earlier one: with chili and
// coffee power-ups both new, coffee stands first.
void TSHUpgradesList::Decide()
{
  typedef TSHUpgrades U;
  const TLevelData& p = Previous();
  Simple(U::kUpgInterior01, &TLevelData::upginterior01, 1);
  // In this world the second decoration is shown only once owned; until then its object is deleted
  // and no button is made.
  if (p.upginterior02 != 1 && World() == kTreesWorld)
    RemoveObject(U::kUpgInterior02);
  else
    Simple(U::kUpgInterior02, &TLevelData::upginterior02, 1);
  Simple(U::kUpgInterior03, &TLevelData::upginterior03, 1);
  Simple(U::kUpgCounters, &TLevelData::counters, 2);
  Simple(U::kUpgWall, &TLevelData::upgwall, 1);
  Simple(U::kUpgFloor, &TLevelData::upgfloor, 1);
  Simple(U::kUpgVessaSpeedUp, &TLevelData::upgvessa, 2);
  Simple(U::kUpgQuenbySpeedUp, &TLevelData::upgquenby, 2);
  Chain(U::kUpgChili, U::kUpgChiliPowerUp, &TLevelData::upgchili);
  Chain(U::kUpgJukeBox, U::kUpgJukeBoxPowerUp, &TLevelData::upgjukebox);
  Chain(U::kUpgCoffee, U::kUpgCoffeePowerUp, &TLevelData::upgcoffee);
  Simple(U::kUpgMCTwoPlaces, &TLevelData::upgvegetplace, 1);
  // Two counters decide one upgrade: both set means owned, the first at 0 means neither shown nor
  // offered, and the first alone means offered. This offer stays at the back even when new.
  if (p.upgsmoothie2 != 0 && p.upgsmoothie1 != 0)
  {
    Own(U::kUpgSmoothieDouble);
    if (Opening().upgsmoothie2 == 0) Charge(U::kUpgSmoothieDouble);
  }
  else if (p.upgsmoothie1 == 0)
    RemoveObject(U::kUpgSmoothieDouble);
  else
    Offer(U::kUpgSmoothieDouble, IsNew(&TLevelData::upgsmoothie1), false);
  Side(U::kUpgMLDouble, U::kUpgMLSpeedUp, &TLevelData::upggarnishst2);
  Flame(U::kUpgSuperFlameLeft, &TLevelData::upgflamesleft, &TLevelData::upggarnishst2);
  Side(U::kUpgMRDouble, U::kUpgMRSpeedUp, &TLevelData::upgmeatst2);
  Flame(U::kUpgSuperFlameRight, &TLevelData::upgflamesright, &TLevelData::upgmeatst2);
}

// Tests for the exact owned value, not for at least that much: with owned at 2, a counter of 1 is
// still offered.
void TSHUpgradesList::Simple(int id, int TLevelData::*counter, int owned)
{
  if (Previous().*counter == owned)
  {
    Own(id);
    if (Opening().*counter != owned) Charge(id);
  }
  else
    Offer(id, false, false);
}

// One counter stands for two purchases: 0 offers the station, 1 offers the second level, 2 owns
// both. Each step is charged only if the opening record lacked it, so going from 0 to 2 charges
// both prices and from 1 to 2 only the second.
void TSHUpgradesList::Chain(int station, int second, int TLevelData::*counter)
{
  const int held = Previous().*counter;
  if (held == 0)
  {
    RemoveObject(second);
    Offer(station, false, false);
    return;
  }
  // Must precede RemoveObject, because Charge reads the price from the object and charges nothing
  // once it is gone.
  if (Opening().*counter == 0) Charge(station);
  RemoveObject(station);
  if (held == 2)
  {
    Own(second);
    if (Opening().*counter != 2) Charge(second);
  }
  else
    Offer(second, IsNew(counter), true);
}

// Follows the same 0, 1, 2 steps as Chain. The value 2 reached here is also what Flame waits for
// on that side.
void TSHUpgradesList::Side(int doubling, int speedUp, int TLevelData::*counter)
{
  const int held = Previous().*counter;
  if (held == 0)
  {
    RemoveObject(speedUp);
    Offer(doubling, false, false);
    return;
  }
  if (Opening().*counter == 0) Charge(doubling);
  RemoveObject(doubling);
  if (held == 2)
  {
    Own(speedUp);
    if (Opening().*counter != 2) Charge(speedUp);
  }
  else
    Offer(speedUp, IsNew(counter), true);
}

// While the side's counter is below 2 and the flame is not owned, no button is made and the object
// stays in its not-owned look.
void TSHUpgradesList::Flame(int id, int TLevelData::*flame, int TLevelData::*side)
{
  if (Previous().*flame == 1)
  {
    Own(id);
    if (Opening().*flame != 1) Charge(id);
  }
  else if (Previous().*side == 2)
    Offer(id, IsNew(side), true);
}

void TSHUpgradesList::Own(int id)
{
  if (TSHShopObject* object = GetObject(id)) object->SetState(TSHShopObject::kOwned);
}

// Cash left is worked out anew from the records on each visit: 5000 with owned upgrades at 1200
// and 800 opens at 3000. An owned upgrade marked not sold costs nothing, as its marker is no real
// price.
void TSHUpgradesList::Charge(int id)
{
  TSHShopObject* object = GetObject(id);
  if (!object || object->mCost == TSHShopConfig::kNotSold) return;
  // Records that do not fit the prices must never leave the player owing money.
  mCash = std::max<int64_t>(0, mCash - int64_t(object->mCost));
}

// Buttons hold a plain pointer to their object, so an id that already has a button in the row must
// not be removed.
void TSHUpgradesList::RemoveObject(int id)
{
  if (!TSHUpgrades::IsValid(id)) return;
  delete mObjects[id];
  mObjects[id] = nullptr;
}

void TSHUpgradesList::Offer(int id, bool isNew, bool frontWhenNew)
{
  boost::shared_ptr<TSprite> root = mPanel ? mPanel->GetSpriteRoot() : boost::shared_ptr<TSprite>();
  TSHShopButton* button = new TSHShopButton(root, id, isNew);
  button->mObject = GetObject(id);
  if (mPanel) mPanel->AddButton(button);
  if (frontWhenNew && isNew)
    mButtons.push_front(button);
  else
    mButtons.push_back(button);
}

bool TSHUpgradesList::IsNew(int TLevelData::*counter) const
{
  TUserData* user = TUserData::GetInstance();
  // Below level 2 the second record would lie before the start of the array.
  if (!user || user->mLevelInWorld == 2 || user->mCurrLevel < 2) return false;
  // At level 7 this compares records 6 and 5; a counter that differs between them makes the offer
  // new.
  const TLevelData& last = user->mLevels[user->mCurrLevel - 1];
  const TLevelData& secondLast = user->mLevels[user->mCurrLevel - 2];
  return last.*counter != secondLast.*counter;
}

void TSHUpgradesList::DropUnsold()
{
  for (auto it = mButtons.begin(); it != mButtons.end();)
  {
    // Taken before the drop, because erasing invalidates the current iterator.
    auto next = std::next(it);
    if ((*it)->mCost == TSHShopConfig::kNotSold) DropButton(it);
    it = next;
  }
}

void TSHUpgradesList::DropButton(std::list<TSHShopButton*>::iterator it)
{
  TSHShopButton* button = *it;
  // The panel lets go of the button before it is deleted, so it is not left with a dangling
  // pointer.
  if (mPanel) mPanel->RemoveButton(button);
  mButtons.erase(it);
  delete button;
}

void TSHUpgradesList::Update(float dt)
{
  for (TSHShopObject* object : mObjects)
    if (object) object->Update(dt);
  for (TSHShopButton* button : mButtons) button->Update(dt);
}

void TSHUpgradesList::UpdateButtonsList()
{
  TVec2 position = mFirstButtonPosition;
  int index = 0;
  for (TSHShopButton* button : mButtons)
  {
    // This only disables. Cash does not rise during a visit, so nothing here needs enabling again;
    // SetEnableUpgrades does that.
    if (!Affords(button->mCost)) button->SetState(TSHShopButton::kDisabled);
    button->SetPosition(position);
    // Buttons past the row's room wait off the row for a roll; a row without a size
    // shows them all.
    button->SetVisible(mMaxButtonsInList <= 0 || index < mMaxButtonsInList);
    // Hidden buttons advance the position too: from (100, 50) with an offset of (0, 80), the third
    // sits at (100, 210).
    position += mButtonOffset;
    ++index;
  }
}

void TSHUpgradesList::SetEnableUpgrades(bool enable)
{
  for (TSHShopButton* button : mButtons)
  {
    button->SetState(TSHShopButton::kDisabled);
    if (enable && Affords(button->mCost)) button->SetState(TSHShopButton::kNormal);
  }
}

void TSHUpgradesList::RollLeft()
{
  if (mButtons.size() < 2) return;
  // Splicing moves the node without copying, so button pointers stay valid. A row of 4, 7, 9
  // becomes 7, 9, 4.
  mButtons.splice(mButtons.end(), mButtons, mButtons.begin());
  UpdateButtonsList();
}

void TSHUpgradesList::RollRight()
{
  if (mButtons.size() < 2) return;
  mButtons.splice(mButtons.begin(), mButtons, std::prev(mButtons.end()));
  UpdateButtonsList();
}

void TSHUpgradesList::Upgrade()
{
  // Copied first, because ClearParams resets the published id.
  const int id = TSHButtonsPanel::msUpgradeId;
  TSHButtonsPanel::ClearParams();
  auto it = std::find_if(mButtons.begin(), mButtons.end(), [id](TSHShopButton* b) { return b->mId == id; });
  if (it == mButtons.end()) return;
  TSHShopButton* button = *it;
  // Only what the row offers for sale now is sold, whatever called for it.
  if (button->IsDisabled() || !Affords(button->mCost))
  {
    WriteDbg("Shop: upgrade %d is not for sale now; nothing is bought", id);
    return;
  }
  const int cost = button->mCost;
  if (TSHShopObject* object = button->mObject) object->SetState(TSHShopObject::kOwned);
  mCash -= cost;
  TUserData* user = TUserData::GetInstance();
  TMetrics::PurchaseItem(id, user ? int(user->mCurrLevel) : 0, ClampToInt(mCash), cost);
  // Deletes the button, so its price and object are read above this point.
  DropButton(it);
  // Closes the gap and disables what the remaining cash no longer covers: after paying 700 out of
  // 1000, an offer at 400 goes dark.
  UpdateButtonsList();
  // Only the working data changes, while Decide reads the previous record. Buying a station
  // therefore does not bring its second level into the row during the same visit.
  UpdateUpgradesParams(id);
  TGVSound::Play(kBuySound);
  mPurchased = true;
}

void TSHUpgradesList::UpdateUpgradesParams(int id)
{
  TSHUpgrades::ApplyPurchase(id, Working());
}

void TSHUpgradesList::SaveChanges()
{
  TUserData* user = TUserData::GetInstance();
  if (!user) return;
  user->UpdateLevelData(true);
  user->SetCurrLevelNum(user->mCurrLevel);
}

TSHShopObject* TSHUpgradesList::GetObject(int id) const
{
  return TSHUpgrades::IsValid(id) ? mObjects[id] : nullptr;
}

TSHShopButton* TSHUpgradesList::FindButton(int id) const
{
  for (TSHShopButton* button : mButtons)
    if (button->mId == id) return button;
  return nullptr;
}

std::vector<int> TSHUpgradesList::RowIds() const
{
  std::vector<int> ids;
  for (TSHShopButton* button : mButtons) ids.push_back(button->mId);
  return ids;
}

const TLevelData& TSHUpgradesList::Previous() const
{
  TUserData* user = TUserData::GetInstance();
  return user ? user->mPrevData : DefaultRecord();
}

const TLevelData& TSHUpgradesList::Opening() const
{
  TUserData* user = TUserData::GetInstance();
  // Without a player this is the same record Previous returns, so nothing counts as bought since
  // the opening and nothing is charged.
  if (!user) return DefaultRecord();
  const int world = World();
  // The index is 1 in world 1 and kLevelsPerWorld + 1 in world 2.
  return user->mLevels[TUserData::kLevelsPerWorld * (world - 1) + 1];
}

TLevelData& TSHUpgradesList::Working()
{
  TUserData* user = TUserData::GetInstance();
  // Takes the writes when there is no player. It keeps them between visits, but Previous and
  // Opening do not read it.
  static TLevelData none;
  return user ? user->GetPlayData() : none;
}

int TSHUpgradesList::World() const
{
  return TGVObjectConfig::CurrentWorld();
}
