/*
 * Runs a blender with three states: a fruit put in while it is empty starts the work, the timer in
 * Update turns work into ready, and SetItem on a ready blender empties it. SetState sets the item,
 * animation and timer that go with a state and reads mProduct, which must therefore be set before
 * work or ready is entered. AquireItem picks a fruit out of two items and passes it to SetItem,
 * and TransferState carries running work to a replacement.
 */
#include "restaurant/gvsmoothiesst.h"

#include "core/gfx/animatedsprite.h"
#include "core/gfx/animatedtexture.h"
#include "foundation/resourcemanager.h"
#include "foundation/spriteholder.h"
#include "foundation/utils.h"
#include "level/gvsound.h"
#include "mac/debug.h"
#include "restaurant/gvobjectconfig.h"

const char* const TGVSmoothiesSt::kConfigFile = "config/%d/o_smoothies_st.xml";
const char* const TGVSmoothiesSt::kWorkSound = "audio/sfx/game/smoothie_work.ogg";

TGVSmoothiesSt::TGVSmoothiesSt(int stationId)
  : mBounds(),
    mState(kSmoothiesStEmpty),
    mProduct(0),
    mStationId(stationId),
    mFillTime(0.0f),
    mFillTimeDecrease(0.0f),
    mTimer(0.0f)
{
  Init();
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) holder->AddChild(mSprite);
  SetState(kSmoothiesStEmpty);
}

TGVSmoothiesSt::~TGVSmoothiesSt()
{
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) holder->RemoveChild(mSprite);
}

str TGVSmoothiesSt::GetTextureName() const
{
  // A paired blender whose id ends in 02, such as 202, has its own picture; the other paired ids
  // share smoothie_st201.
  const char* name = !Paired()                ? "restaurants/%d/objects/smoothie_st/smoothie_st101"
                     : mStationId % 100 == 2 ? "restaurants/%d/objects/smoothie_st/smoothie_st202"
                                              : "restaurants/%d/objects/smoothie_st/smoothie_st201";
  return TGVObjectConfig::WorldPath(name);
}

void TGVSmoothiesSt::Init()
{
  const str file = TGVObjectConfig::WorldPath(kConfigFile);
  TXmlNode* node = TGVObjectConfig::Element(file, "smoothies_st");
  InitBBox(TGVObjectConfig::Child(node, file, "bbox"), mBounds);
  InitPointers(node);
  TXmlNode* place = TGVObjectConfig::Child(node, file, str::getFormatted("smoothie%d", mStationId));
  const float fillTime = TGVObjectConfig::Float(node, "fill_time");
  mFillTimeDecrease = TGVObjectConfig::Float(node, "upg_time_decrease");

  mSprite = TAnimatedSprite::Create(0);
  if (TUtils* utils = TUtils::GetInstance()) mSprite->SetClock(utils->mTimers[TUtils::kGameTimer].GetClock());
  // The decrease applies to a paired blender only: a fill_time of 5 and a upg_time_decrease of 1.5
  // give 3.5.
  mFillTime = Paired() ? fillTime - mFillTimeDecrease : fillTime;
  if (TResourceManager* resources = TResourceManager::GetInstance())
    mSprite->SetTexture(resources->GetAnimTexture(GetTextureName()));

  // Must follow the making of mSprite, as SetPosition and SetLayer write to it too.
  SetPosition(TVec2(TGVObjectConfig::Float(place, "pos_x"), TGVObjectConfig::Float(place, "pos_y")));
  SetControlPoint(TPoint{TGVObjectConfig::Int(place, "control_pnt_x"), TGVObjectConfig::Int(place, "control_pnt_y")});
  SetLayer(TGVObjectConfig::Int(place, "layer"));
}

void TGVSmoothiesSt::PlayAnimation(const char* name)
{
  mAnimation = name;
  mSprite->Play(name);
}

void TGVSmoothiesSt::SetState(int state)
{
  mState = state;
  mSprite->Die();
  switch (state)
  {
  case kSmoothiesStEmpty:
    mItem = sItemInfo::Empty();
    PlayAnimation("Empty");
    mProduct = 0;
    break;
  case kSmoothiesStWork:
    mTimer = mFillTime;
    if (mProduct == TGVItemCodes::kItemSmoothie1) PlayAnimation("Work01");
    if (mProduct == TGVItemCodes::kItemSmoothie2) PlayAnimation("Work02");
    break;
  case kSmoothiesStReady:
    mItem = sItemInfo::Make(mProduct);
    if (mProduct == TGVItemCodes::kItemSmoothie1) PlayAnimation("Smoothie01");
    if (mProduct == TGVItemCodes::kItemSmoothie2) PlayAnimation("Smoothie02");
    break;
  default:
    break;
  }
}

void TGVSmoothiesSt::Update(float dt)
{
  if (mState != kSmoothiesStWork) return;
  mTimer -= dt;
  // With 0.02 left and a step of 0.05 the work ends in this frame, and the overrun of 0.03 is
  // dropped.
  if (mTimer > 0.0f) return;
  mTimer = 0.0f;
  SetState(kSmoothiesStReady);
}

bool TGVSmoothiesSt::SetItem(sItemInfo item)
{
  switch (mState)
  {
  case kSmoothiesStEmpty:
    if (!IsFruit(item.code)) return false;
    // Fruit 1 gives smoothie 1 and whatever else IsFruit lets through gives smoothie 2. The
    // product is set before SetState, which chooses the animation by it.
    mProduct = item.code == TGVItemCodes::kItemFruit1 ? TGVItemCodes::kItemSmoothie1 : TGVItemCodes::kItemSmoothie2;
    SetState(kSmoothiesStWork);
    TGVSound::Play(kWorkSound);
    return true;
  case kSmoothiesStReady:
    SetState(kSmoothiesStEmpty);
    return true;
  default:
    return false;
  }
}

bool TGVSmoothiesSt::AquireItem(sItemInfo& first, sItemInfo& second, bool test)
{
  const int firstCode = first.code;
  const int secondCode = second.code;
  sItemInfo taken = sItemInfo::Empty();
  if (mState == kSmoothiesStEmpty)
  {
    // The first item is tried before the second and a call takes at most one fruit, so of two
    // fruits the second stays with the caller.
    if (IsFruit(first.code))
    {
      taken = first;
      first = sItemInfo::Empty();
    }
    else if (IsFruit(second.code))
    {
      taken = second;
      second = sItemInfo::Empty();
    }
  }
  if (first.code == firstCode && second.code == secondCode) return false;
  // A test returns before the blender changes; the caller's variable has been cleared by then,
  // just as in a real call.
  if (test) return true;
  SetItem(taken);
  return true;
}

void TGVSmoothiesSt::TransferState(TGVSmoothiesSt* target)
{
  if (!target) return;
  // The product goes before the state, since SetState chooses item and animation by it, and the
  // timer goes last, since entering work loads the full time. With 1.2 left here, the target goes
  // on from 1.2.
  target->mProduct = mProduct;
  target->SetState(mState);
  target->mTimer = mTimer;
}

void TGVSmoothiesSt::TransferState(TGVStation* replacement)
{
  TGVSmoothiesSt* target = dynamic_cast<TGVSmoothiesSt*>(replacement);
  if (!target)
  {
    WriteDbg("Blender %d: its replacement is no blender; the work is not carried over", mStationId);
    return;
  }
  TransferState(target);
}

void TGVSmoothiesSt::SetPosition(const TVec2& position)
{
  TGVGameObject::SetPosition(position);
  mSprite->mDrawSpec.mMatrix.row[2].x = position.x;
  mSprite->mDrawSpec.mMatrix.row[2].y = position.y;
}

void TGVSmoothiesSt::SetLayer(int layer)
{
  mSprite->SetLayer(layer);
  // The object sits two layers above its sprite: layer 5 puts the sprite on 5 and the object on 7.
  TGVGameObject::SetLayer(layer + 2);
}

void TGVSmoothiesSt::SetTint(TColor tint)
{
  mSprite->mDrawSpec.mTint = tint;
}

bool TGVSmoothiesSt::HitTest(const TPoint& point, const TDrawSpec&)
{
  if (mLocked) return false;
  // The box is placed by the sprite's own translation, which SetPosition writes; the draw spec
  // passed in is not used.
  const TVec2 at(mSprite->mDrawSpec.mMatrix.row[2].x, mSprite->mDrawSpec.mMatrix.row[2].y);
  return HitBBox(point, at, mBounds);
}
