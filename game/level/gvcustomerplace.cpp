/*
 * Draws a seat as chair, tray and colour number, owns the customer on it and passes items and hit
 * tests on to that customer. Init reads the layout and textures the other methods work with;
 * SetCustomer then takes over a customer, compares colours and pulls the chair in, and Update runs
 * the customer until it is gone, deletes it and frees the seat. mColorCounter carries over from
 * one customer to the next and counts a run of matching colours. mChairState picks the chair's
 * frame and the offset it slides to.
 */
#include "level/gvcustomerplace.h"

#include <algorithm>
#include <cstdlib>

#include "core/gfx/animatedsprite.h"
#include "core/gfx/animatedtexture.h"
#include "core/gfx/texture.h"
#include "core/io/xmlnode.h"
#include "foundation/configreader.h"
#include "foundation/resourcemanager.h"
#include "foundation/spriteholder.h"
#include "foundation/userdata.h"
#include "level/gvcustomer.h"
#include "level/gvscoresys.h"
#include "level/gvsound.h"
#include "mac/debug.h"

const char* const TGVCustomerPlace::kPlacesXml = "config/c_customer_places.xml";
const TVec2 TGVCustomerPlace::kBoundsOrigin(400, 300);

namespace {

const char kColorBonusSound[] = "audio/sfx/game/color_match_bonus.ogg";
const char kSitSound[] = "audio/sfx/game/people_sit.ogg";

// Indexed by colour, as kTrayNames is; the two tables must keep the same order.
const char* const kChairNames[TGVCustomerPlace::kColorCount] = {
  "chair_gray01", "chair_red01", "chair_green01", "chair_blue01", "chair_yellow01", "chair_purple01", "chair_turquoise01",
};
const char* const kTrayNames[TGVCustomerPlace::kColorCount] = {
  "tray_grey01", "tray_red01", "tray_green01", "tray_blue01", "tray_yellow01", "tray_purple01", "tray_turquoise01",
};

float AttrFloat(TXmlNode* node, const char* name)
{
  return node ? float(atof(node->GetAttribute(name).c_str())) : 0.0f;
}

int AttrInt(TXmlNode* node, const char* name)
{
  return node ? TConfigReader::ParseInt(node->GetAttribute(name)) : 0;
}

void Place(TSprite& sprite, const TVec2& at)
{
  sprite.mDrawSpec.mMatrix.row[2].x = at.x;
  sprite.mDrawSpec.mMatrix.row[2].y = at.y;
}

// Restaurant 5 has no chairs of its own.
int ChairWorld()
{
  TUserData* user = TUserData::GetInstance();
  int world = user ? int(user->mWorld) : 1;
  return world == 5 ? 1 : world;
}

}  // namespace

TGVCustomerPlace::TGVCustomerPlace()
  : mChairSpeed(0),
    mChairLayer(0),
    mTrayLayer(0),
    mCustomer(nullptr),
    mSittingLayer(0),
    mColorCounter(1),
    mChairState(kChairOut),
    mNumsFrame(-1)
{
  mChair = TAnimatedSprite::Create(0);
  mTray = TSprite::Create(0, boost::shared_ptr<TTexture>());
  mNums = TAnimatedSprite::Create(0);
  mNums->SetVisible(false);
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
  {
    holder->AddChild(mChair);
    holder->AddChild(mTray);
    holder->AddChild(mNums);
  }
}

TGVCustomerPlace::~TGVCustomerPlace()
{
  delete mCustomer;
  mCustomer = nullptr;
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
  {
    holder->RemoveChild(mChair);
    holder->RemoveChild(mTray);
    holder->RemoveChild(mNums);
  }
}

void TGVCustomerPlace::Init(int count, int index)
{
  TResourceManager* resources = TResourceManager::GetInstance();
  TXmlNode* root = resources ? resources->GetXml(kPlacesXml) : nullptr;
  TXmlNode* places = TConfigReader::Child(root, "customer_places", kPlacesXml);
  // With count 8 and index 3 the layout is set8/place3.
  str setName = str::getFormatted("set%d", count), placeName = str::getFormatted("place%d", index);
  TXmlNode* set = places ? places->GetChild(setName.c_str()) : nullptr;
  TXmlNode* place = set ? set->GetChild(placeName.c_str()) : nullptr;
  // Without its layout the seat stands at the origin and is never hit.
  if (places && !place)
    WriteDbg("%s: no layout %s/%s for this seat", kPlacesXml, setName.c_str(), placeName.c_str());

  InitPointers(places);
  mFreeChairOffset = TVec2(AttrFloat(places, "off_chair_empty_x"), AttrFloat(places, "off_chair_empty_y"));
  // Starts at the free offset, so the chair does not slide during the first updates.
  mChairOffset = mFreeChairOffset;
  mChairSpeed = AttrFloat(places, "chair_move_speed");
  mChairPosition = TVec2(AttrFloat(place, "chair_pos_x"), AttrFloat(place, "chair_pos_y"));
  mChairLayer = AttrInt(place, "chair_layer");
  mTrayPosition = TVec2(AttrFloat(place, "tray_pos_x"), AttrFloat(place, "tray_pos_y"));
  mTrayLayer = AttrInt(place, "tray_layer");
  mSittingPosition = TVec2(AttrFloat(place, "customer_pos_x"), AttrFloat(place, "customer_pos_y"));
  mSittingLayer = AttrInt(place, "customer_layer");
  mBBoxEmpty = sBounds();
  mBBoxBusy = sBounds();
  mBBoxSitting = sBounds();
  if (place)
  {
    InitBBox(place->GetChild("bbox_empty"), mBBoxEmpty);
    InitBBox(place->GetChild("bbox_busy"), mBBoxBusy);
    InitBBox(place->GetChild("bbox_sitting"), mBBoxSitting);
  }

  if (resources)
  {
    const int world = ChairWorld();
    for (int i = 0; i < kColorCount; ++i)
    {
      mChairTextures[i] = resources->GetAnimTexture(str::getFormatted("restaurants/%d/chairs/%s", world, kChairNames[i]));
      mTrayTextures[i] = resources->GetTexture(str::getFormatted("restaurants/%d/chairs/%s", world, kTrayNames[i]));
    }
    boost::shared_ptr<TAnimatedTexture> nums = resources->GetAnimTexture(str::getFormatted("restaurants/%d/chairs/chair_nums", world));
    if (nums) mNums->SetTexture(nums);
  }
  // These calls apply what was read above: SetColor needs the textures, while SetPosition and
  // SetLayer ignore their arguments and use the stored layout.
  SetColor(mColor);
  SetPosition(mTrayPosition);
  SetLayer(mSittingLayer);
  SetChairState(kChairOut);
}

void TGVCustomerPlace::SetColor(int color)
{
  if (color < 0 || color >= kColorCount)
  {
    WriteDbg("Seat colour %d does not exist; the seat is gray", color);
    color = kColorGray;
  }
  TGVGameObject::SetColor(color);
  if (mChairTextures[color])
  {
    mChair->SetTexture(mChairTextures[color]);
    // The chair state doubles as the frame number, so a recoloured chair keeps its pose.
    mChair->SetCurrentFrame(mChairState);
  }
  if (mTrayTextures[color]) mTray->SetTexture(mTrayTextures[color]);
}

void TGVCustomerPlace::SetPosition(const TVec2&)
{
  TGVGameObject::SetPosition(mTrayPosition);
  PlaceChair();
  Place(*mTray, mTrayPosition);
  Place(*mNums, mTrayPosition);
}

void TGVCustomerPlace::PlaceChair()
{
  Place(*mChair, mChairPosition + mChairOffset);
}

void TGVCustomerPlace::SetLayer(int)
{
  mChair->SetLayer(mChairLayer);
  mTray->SetLayer(mTrayLayer);
  mNums->SetLayer(mTrayLayer + 1);
  TGVGameObject::SetLayer(mSittingLayer + 30);
}

void TGVCustomerPlace::SetTint(TColor tint)
{
  mChair->mDrawSpec.mTint = tint;
  mTray->mDrawSpec.mTint = tint;
}

void TGVCustomerPlace::SetChairState(int state)
{
  mChairState = state == kChairIn ? kChairIn : kChairOut;
  mChair->SetCurrentFrame(mChairState);
  if (mChairState == kChairOut)
  {
    UpdateNumsFrame(true);
  }
  else if (mCustomer)
  {
    // Only a seated customer hides the number; a chair pulled in for a preview keeps showing it.
    mNums->SetVisible(false);
    mNumsFrame = -1;
  }
}

void TGVCustomerPlace::UpdateNumsFrame(bool show)
{
  if (show && mColorCounter >= 2)
  {
    // Frame 0 stands for a counter of 2 and frame 1 for 3; a counter of 1 shows no number.
    mNumsFrame = mColorCounter - 2;
    mNums->SetCurrentFrame(mNumsFrame);
    mNums->SetVisible(true);
  }
  else
  {
    mNumsFrame = -1;
    mNums->SetVisible(false);
  }
}

void TGVCustomerPlace::SetCustomer(TGVCustomer* customer)
{
  if (!customer) return;
  if (mCustomer && mCustomer != customer)
  {
    // Parties are only dropped on free seats; a second guest would be lost, so it is refused.
    WriteDbg("A customer was seated on a taken seat; the seat keeps its first customer");
    return;
  }
  mCustomer = customer;
  customer->mLeader = true;
  customer->SetState(kCustomerReadMenu);
  customer->SetPosition(mSittingPosition);
  customer->SetLayer(mSittingLayer);
  // A gray customer takes the seat's colour, so on a coloured seat it falls into the matching
  // branch below.
  if (customer->GetColor() == kColorGray) customer->SetColor(mColor);

  // A red customer on a gray seat turns it red with counter 1. The next red one scores with 1 and
  // raises the counter to 2, a third scores with 2, and so on up to kMaxColorCount. A blue one
  // then turns the seat blue and starts again at 1.
  if (mColor != customer->GetColor() || mColor == kColorGray)
  {
    mColorCounter = 1;
    SetColor(customer->GetColor());
  }
  else
  {
    if (TGVScoreSys* score = TGVScoreSys::GetInstance()) score->AddColor(mColor, mColorCounter, customer->GetPosition());
    TGVSound::Play(kColorBonusSound);
    // The bonus sound stands in for the happy sound of the mood rise.
    customer->mPlayHappySound = false;
    customer->IncreaseMood(0, false);
    // Set again so that the customer ends up reading the menu, whatever the mood call did to its
    // state.
    customer->SetState(kCustomerReadMenu);
    mColorCounter = std::min(mColorCounter + 1, kMaxColorCount);
  }
  // mCustomer is already set here, which makes this call hide the number.
  SetChairState(kChairIn);
  TGVSound::Play(kSitSound);
}

bool TGVCustomerPlace::HitTest(const TPoint& point, const TDrawSpec& spec)
{
  if (mLocked) return false;
  // Relies on the enum order: states from kCustomerGoneDirtyPlate on are treated as an empty seat,
  // and the customer itself is no longer hit.
  if (!mCustomer || mCustomer->GetState() >= kCustomerGoneDirtyPlate) return HitBBox(point, kBoundsOrigin, mBBoxEmpty);
  return mCustomer->HitTest(point, spec) || HitBBox(point, kBoundsOrigin, mBBoxBusy);
}

bool TGVCustomerPlace::HitTestBBoxSitting(const TPoint& point)
{
  if (mLocked) return false;
  return HitBBox(point, kBoundsOrigin, mBBoxSitting);
}

// Needs a customer; both callers check for one first.
int TGVCustomerPlace::ReferenceState() const
{
  return mCustomer->GetRefState();
}

sItemInfo TGVCustomerPlace::GetItem()
{
  if (!mCustomer) return mItem;
  if (ReferenceState() == kCustomerReadyToPay) return sItemInfo::Make(TGVItemCodes::kItemPayment);
  return mCustomer->GetItem();
}

// Hands over at most one item, coffee before the wanted item and the first hand before the second.
// When an item was used, returning true means its hand has been emptied, in a test as well, so a
// caller that only asks must pass copies. A test skips just the customer's SetItem.
bool TGVCustomerPlace::AquireItem(sItemInfo& first, sItemInfo& second, bool test)
{
  if (!mCustomer) return false;
  const sItemInfo wanted = GetItem();
  // The same reference state as GetItem and the customer's own hand-over, so a disturbed
  // customer waiting to pay is never handed a coffee that it would take as the bill.
  const int state = ReferenceState();
  const bool coffeeFits = state != kCustomerReadyToPay && state != kCustomerWantDessert &&
                          wanted.code != TGVItemCodes::kItemDirtyPlate;
  const sItemInfo heldFirst = first, heldSecond = second;
  // Stays empty when the customer skips dessert or pays, and is then handed over as no item at
  // all.
  sItemInfo given = sItemInfo::Empty();
  bool took = false;
  // With the wanted dish in the first hand and coffee in the second, the coffee is still the one
  // given.
  if (coffeeFits && first.code == TGVItemCodes::kItemCoffee)
  {
    given = first;
    first = sItemInfo::Empty();
    took = true;
  }
  else if (coffeeFits && second.code == TGVItemCodes::kItemCoffee)
  {
    given = second;
    second = sItemInfo::Empty();
    took = true;
  }
  else
  {
    if (wanted.code == TGVItemCodes::kItemDirtyPlate) return false;
    // Code 0 is excluded, or an empty hand would match an empty wish.
    if (wanted.code != 0 && first.code == wanted.code)
    {
      given = first;
      first = sItemInfo::Empty();
      took = true;
    }
    else if (wanted.code != 0 && second.code == wanted.code)
    {
      given = second;
      second = sItemInfo::Empty();
      took = true;
    }
  }
  // Without a dessert the customer goes on to pay; the payment needs no hand.
  if (!took && wanted.code != TGVItemCodes::kItemDessert && wanted.code != TGVItemCodes::kItemPayment) return false;
  // An item the customer would refuse stays in the hand, in a test as in the hand-over.
  if (!mCustomer->TakesItem(given) || (!test && !mCustomer->SetItem(given)))
  {
    first = heldFirst;
    second = heldSecond;
    return false;
  }
  return true;
}

bool TGVCustomerPlace::SetItem(sItemInfo item)
{
  return mCustomer ? mCustomer->SetItem(item) : false;
}

void TGVCustomerPlace::SetOrderBlink(bool on)
{
  if (mCustomer) mCustomer->SetOrderBlink(on);
}

void TGVCustomerPlace::Update(float dt)
{
  // Checked before the customer's own update, so one that goes in this frame is deleted in the
  // next. The chair then moves out and, from a counter of 2 on, shows the number to the following
  // guest.
  if (mCustomer && mCustomer->GetState() == kCustomerGone)
  {
    delete mCustomer;
    mCustomer = nullptr;
    SetChairState(kChairOut);
  }
  else if (mCustomer)
  {
    mCustomer->mPointerFreeze = mPointerOn && mCustomer->IsOrderBlinking();
    mCustomer->Update(dt);
  }
  UpdateChairPos(dt);
}

void TGVCustomerPlace::UpdateChairPos(float dt)
{
  // With a free offset of 20, a speed of 100 and a dt of 0.05 the step is 5, so the chair is in
  // after four updates. min and max stop it on the target for offsets of either sign.
  const float target = mChairState == kChairOut ? mFreeChairOffset.x : 0.0f;
  const float step = mChairSpeed * dt;
  if (mChairOffset.x < target)
    mChairOffset.x = std::min(mChairOffset.x + step, target);
  else if (mChairOffset.x > target)
    mChairOffset.x = std::max(mChairOffset.x - step, target);
  // Only x slides; y keeps the free offset even when the chair is in.
  mChairOffset.y = mFreeChairOffset.y;
  PlaceChair();
}
