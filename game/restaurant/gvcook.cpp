/*
 * Runs a cooking queue as a small state machine. SetItem appends order codes, Update starts the
 * front one once the chef is free and counts its time down, and Deliver hands the product to the
 * linked places before going back to idle. An order stays at the front of mOrders while it cooks,
 * so it keeps its marker and its slot until Deliver pops it. The marker sprites are derived from
 * mOrders and are rebuilt through UpdateOrderQueue after a change to the queue or the layer.
 */
#include "restaurant/gvcook.h"

#include <iterator>
#include <vector>

#include "core/gfx/animatedsprite.h"
#include "core/gfx/animatedtexture.h"
#include "core/gfx/texture.h"
#include "foundation/resourcemanager.h"
#include "foundation/spriteholder.h"
#include "foundation/userdata.h"
#include "foundation/utils.h"
#include "level/gvsound.h"
#include "restaurant/gvobjectconfig.h"

const char* const TGVCook::kConfigFile = "config/%d/o_main_center.xml";
const char* const TGVCook::kCookSound = "audio/sfx/game/cook_pizza.ogg";
const char* const TGVCook::kReadySound = "audio/sfx/game/pizza_station_ready.ogg";

namespace {

TResourceManager* Resources()
{
  return TResourceManager::GetInstance();
}

boost::shared_ptr<TAnimatedTexture> Animation(const str& name)
{
  return Resources() ? Resources()->GetAnimTexture(name) : boost::shared_ptr<TAnimatedTexture>();
}

boost::shared_ptr<TTexture> Texture(const str& name)
{
  return Resources() ? Resources()->GetTexture(name) : boost::shared_ptr<TTexture>();
}

void Place(TSprite& sprite, const TVec2& at)
{
  sprite.mDrawSpec.mMatrix.row[2].x = at.x;
  sprite.mDrawSpec.mMatrix.row[2].y = at.y;
}

}  // namespace

// mState begins at kCookUnset so that the closing SetState(kCookIdle) counts as a change and gives
// the sprite its first animation.
TGVCook::TGVCook()
  : mState(kCookUnset),
    mCookTimer(0.0f),
    mUpgradeTimeDecrease(0.0f),
    mMaxOrders(0)
{
  // Init places and layers the marker container through SetPosition and SetLayer, so it has to
  // exist before that call.
  mMarkers = TSprite::Create(0, boost::shared_ptr<TTexture>());
  Init();
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
  {
    holder->AddChild(mSprite);
    holder->AddChild(mMarkers);
  }
  SetState(kCookIdle);
}

TGVCook::~TGVCook()
{
  mOrders.clear();
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
  {
    holder->RemoveChild(mSprite);
    holder->RemoveChild(mMarkers);
  }
}

void TGVCook::Init()
{
  const int world = TGVObjectConfig::CurrentWorld();
  int upgrade = 0;
  if (TUserData* user = TUserData::GetInstance()) upgrade = user->GetPlayData().upgquenby;

  const str file = TGVObjectConfig::WorldPath(kConfigFile);
  TXmlNode* node = TGVObjectConfig::Child(TGVObjectConfig::Element(file, "main_center"), file, "cook");
  InitPointers(node);
  const TVec2 position(TGVObjectConfig::Float(node, "pos_x"), TGVObjectConfig::Float(node, "pos_y"));
  const TPoint cell{TGVObjectConfig::Int(node, "control_pnt_x"), TGVObjectConfig::Int(node, "control_pnt_y")};
  const int layer = TGVObjectConfig::Int(node, "layer");
  mOrderQueuePosition = TVec2(TGVObjectConfig::Float(node, "order_queue_pos_x"), TGVObjectConfig::Float(node, "order_queue_pos_y"));
  mOrderOffset = TVec2(TGVObjectConfig::Float(node, "order_off_x"), TGVObjectConfig::Float(node, "order_off_y"));
  mMaxOrders = TGVObjectConfig::Int(node, "max_num_orders");
  mCookTimes[TGVItemCodes::kItemCentre1] = TGVObjectConfig::Float(node, "cook_time_item01");
  mCookTimes[TGVItemCodes::kItemCentre2] = TGVObjectConfig::Float(node, "cook_time_item02");
  mUpgradeTimeDecrease = TGVObjectConfig::Float(node, "upg_time_decrease");

  mAnimationNames[kCookIdle] = str::getFormatted("chef/%d/stand", world);
  mAnimationNames[kCookCoughing] = str::getFormatted("chef/%d/cough", world);
  mAnimationNames[kCookCooking] = str::getFormatted("chef/%d/work", world);
  // Needs the cook times and the decrease read above, and runs before the loop so that the loop
  // loads the replaced work animation name.
  if (upgrade > 1) Upgrade();
  for (int i = 0; i < 3; ++i) mAnimations[i] = Animation(mAnimationNames[i]);
  mMarkerTexture1 = Texture(str::getFormatted("chef/%d/item01", world));
  mMarkerTexture2 = Texture(str::getFormatted("chef/%d/item02", world));

  mSprite = TAnimatedSprite::Create(0);
  mSprite->mDrawSpec.mBlendMode = 0;
  if (TUtils* utils = TUtils::GetInstance()) mSprite->SetClock(utils->mTimers[TUtils::kGameTimer].GetClock());

  SetControlPoint(cell);
  SetPosition(position);
  SetLayer(layer);
}

void TGVCook::SetState(int state)
{
  // This turns away kCookUnset too, which keeps the state a valid index into the three animations.
  if (state == mState || state < kCookIdle || state > kCookCooking) return;
  mState = state;
  if (state == kCookCooking)
  {
    // The front order is only looked at here; Deliver removes it. A code without a cook time gets
    // 0, so its product is ready on the next Update.
    const int code = mOrders.empty() ? 0 : mOrders.front();
    mCookTimer = GetCookTime(code);
    mItem = sItemInfo::Make(code);
    TGVSound::Play(kCookSound);
  }
  else
  {
    mCookTimer = 0.0f;
    mItem = sItemInfo::Empty();
  }
  mSprite->Die();
  mSprite->SetTexture(mAnimations[state]);
  mSprite->Play("DoAnim");
}

float TGVCook::GetCookTime(int code) const
{
  std::map<int, float>::const_iterator found = mCookTimes.find(code);
  return found == mCookTimes.end() ? 0.0f : found->second;
}

str TGVCook::GetAnimationName(int state) const
{
  return state >= kCookIdle && state <= kCookCooking ? mAnimationNames[state] : str();
}

bool TGVCook::SetItem(sItemInfo item)
{
  // The order being cooked still counts: with a maximum of 3, one cooking and two waiting refuse a
  // fourth.
  if (int(mOrders.size()) >= mMaxOrders) return false;
  mOrders.push_back(item.code);
  UpdateOrderQueue();
  return true;
}

void TGVCook::Update(float dt)
{
  if (mState == kCookIdle || mState == kCookCoughing)
  {
    // Pending orders interrupt a cough.
    if (!mOrders.empty()) SetState(kCookCooking);
    return;
  }
  if (mState != kCookCooking) return;
  // The timer runs on below zero while no place is free; the state stays kCookCooking and the
  // delivery is tried again on each Update.
  mCookTimer -= dt;
  if (mCookTimer > 0.0f) return;
  // The product waits with the chef until a place can take it.
  if (PlaceForItemExists() && !Places().empty()) Deliver();
}

// Needs at least one linked place, since it uses order.front() unchecked; Update tests for that
// first.
void TGVCook::Deliver()
{
  const int code = mOrders.empty() ? mItem.code : mOrders.front();
  if (!mOrders.empty()) mOrders.pop_front();
  UpdateOrderQueue();
  const sItemInfo product = sItemInfo::Make(code);
  mItem = product;

  std::list<TGVGameObject*> places = Places();
  std::vector<TGVGameObject*> order(places.begin(), places.end());
  // With a, b and c on three places and a new product n, the result is n, a, b. Going from the
  // last place down reads each product before its place is overwritten. When the first place is
  // empty nothing moves, even if later places are filled.
  if (order.front()->GetItem().code != TGVItemCodes::kItemNone)
  {
    // Every product moves one place along; the one on the last place is lost.
    for (size_t i = order.size() - 1; i > 0; --i)
    {
      order[i]->SetItem(sItemInfo::Empty());
      order[i]->SetItem(order[i - 1]->GetItem());
    }
  }
  order.front()->SetItem(sItemInfo::Empty());
  order.front()->SetItem(product);
  TGVSound::Play(kReadySound);
  // This also empties mItem and zeroes the timer; the next order starts on the following Update.
  SetState(kCookIdle);
}

std::list<TGVGameObject*> TGVCook::Places() const
{
  std::list<TGVGameObject*> places;
  for (TGVGameObject* linked : mLinkedObjects)
    if (linked) places.push_back(linked);
  return places;
}

// The answer is also true with no linked place at all, which is why Update checks Places() as
// well.
bool TGVCook::PlaceForItemExists()
{
  for (TGVGameObject* place : Places())
    if (place->GetPointer() && place->GetItem().code != TGVItemCodes::kItemNone) return false;
  return true;
}

void TGVCook::StartCough()
{
  if (mState == kCookIdle) SetState(kCookCoughing);
}

void TGVCook::StopCough()
{
  if (mState == kCookCoughing) SetState(kCookIdle);
}

// Each call takes the decrease off again: 5 s less 1.5 s gives 3.5 s, and a second call 2 s. An
// order already cooking keeps its running timer, and SetState hands the new animation to the
// sprite the next time cooking starts.
void TGVCook::Upgrade()
{
  mCookTimes[TGVItemCodes::kItemCentre1] -= mUpgradeTimeDecrease;
  mCookTimes[TGVItemCodes::kItemCentre2] -= mUpgradeTimeDecrease;
  mAnimationNames[kCookCooking] = str::getFormatted("chef/%d/work1", TGVObjectConfig::CurrentWorld());
  mAnimations[kCookCooking] = Animation(mAnimationNames[kCookCooking]);
}

void TGVCook::UpdateOrderQueue()
{
  mMarkers->RemoveChildren();
  int index = 0;
  for (int code : mOrders)
  {
    boost::shared_ptr<TTexture> texture;
    if (code == TGVItemCodes::kItemCentre1)
      texture = mMarkerTexture1;
    else if (code == TGVItemCodes::kItemCentre2)
      texture = mMarkerTexture2;
    if (code == TGVItemCodes::kItemCentre1 || code == TGVItemCodes::kItemCentre2)
    {
      boost::shared_ptr<TSprite> marker = TSprite::Create(mSprite->mLayer - index, texture);
      Place(*marker, mOrderQueuePosition + mOrderOffset * float(index));
      marker->mDrawSpec.mBlendMode = 0;
      mMarkers->AddChild(marker);
    }
    // The index also advances for a code without a marker, which leaves a gap in the row. The
    // third order lies two offsets from the queue position.
    ++index;
  }
}

void TGVCook::SetLayer(int layer)
{
  mSprite->SetLayer(layer);
  mMarkers->SetLayer(layer - kMarkerLayerOffset);
  // Marker layers count down from the chef's layer, so they are rebuilt when it changes: layer 100
  // gives 100, 99, 98.
  UpdateOrderQueue();
  TGVGameObject::SetLayer(layer + 1);
}

void TGVCook::SetPosition(const TVec2& position)
{
  TGVGameObject::SetPosition(position);
  Place(*mSprite, position);
  Place(*mMarkers, position);
}
