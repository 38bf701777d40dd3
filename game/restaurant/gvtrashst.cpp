/*
 * Empties the waitress's hands into a bin and charges for the food among it. AquireItem works out
 * the result on copies of both hands, writes it back if something left, and on a real throw plays
 * the sound, moves the picture on through SetItem and reports the units to the scoring. Init makes
 * the sprite before placing it, because SetPosition and SetLayer write straight to it.
 */
#include "restaurant/gvtrashst.h"

#include "core/gfx/animatedsprite.h"
#include "core/gfx/animatedtexture.h"
#include "foundation/resourcemanager.h"
#include "foundation/spriteholder.h"
#include "level/gvscoresys.h"
#include "level/gvsound.h"
#include "restaurant/gvobjectconfig.h"

const char* const TGVTrashSt::kConfigFile = "config/%d/o_trashbin.xml";
const char* const TGVTrashSt::kTexture = "restaurants/common/objects/trashbin/trashbin";
const char* const TGVTrashSt::kThrowSound = "audio/sfx/game/vessa_throw_out.ogg";

TGVTrashSt::TGVTrashSt() : mBounds()
{
  Init();
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) holder->AddChild(mSprite);
}

TGVTrashSt::~TGVTrashSt()
{
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) holder->RemoveChild(mSprite);
}

void TGVTrashSt::Init()
{
  const str file = TGVObjectConfig::WorldPath(kConfigFile);
  TXmlNode* node = TGVObjectConfig::Element(file, "trashbin");
  InitPointers(node);
  InitBBox(TGVObjectConfig::Child(node, file, "bbox"), mBounds);
  mSprite = TAnimatedSprite::Create(0);
  if (TResourceManager* resources = TResourceManager::GetInstance()) mSprite->SetTexture(resources->GetAnimTexture(kTexture));
  mSprite->SetCurrentFrame(0);
  SetPosition(TVec2(TGVObjectConfig::Float(node, "pos_x"), TGVObjectConfig::Float(node, "pos_y")));
  SetControlPoint(TPoint{TGVObjectConfig::Int(node, "control_pnt_x"), TGVObjectConfig::Int(node, "control_pnt_y")});
  SetLayer(TGVObjectConfig::Int(node, "layer"));
}

// The range test relies on the burnt codes being consecutive, with no other item's code between
// the first left and the last right one.
bool TGVTrashSt::IsSpecial(int code)
{
  // All six burnt products alike: a burnt third product is as spoilt as the others, and
  // throwing it away must not take a good dish from the other hand with it.
  return code == TGVItemCodes::kItemDirtyPlate ||
         (code >= TGVItemCodes::kItemLeftBurnt1 && code <= TGVItemCodes::kItemRightBurnt3);
}

// A dirty plate beside a good dish: the plate goes, the dish stays, and 0 units are charged. A
// burnt product beside a dirty plate: both go for 1 unit. Two good dishes: neither is special, so
// both go for 2 units.
bool TGVTrashSt::AquireItem(sItemInfo& first, sItemInfo& second, bool test)
{
  const int a = first.code;
  const int b = second.code;
  sItemInfo newFirst = first;
  sItemInfo newSecond = second;
  if (IsSpecial(a)) newFirst = sItemInfo::Empty();
  if (IsSpecial(b)) newSecond = sItemInfo::Empty();
  if (!IsSpecial(a) && !IsSpecial(b))
  {
    newFirst = sItemInfo::Empty();
    newSecond = sItemInfo::Empty();
  }
  // A hand counts as emptied when its code changed, so one that was already empty is never
  // charged.
  const bool firstGone = newFirst.code != a;
  const bool secondGone = newSecond.code != b;
  // Nothing was thrown: the hands stay exactly as they came, a lone spice included.
  if (!firstGone && !secondGone) return false;
  first = newFirst;
  second = newSecond;
  // A test ends before anything lasting happens: the sound, the bin's picture and the penalty
  // belong to real throws.
  if (test) return true;

  TGVSound::Play(kThrowSound);
  SetItem(sItemInfo::Empty());
  int units = 0;
  if (firstGone && a != TGVItemCodes::kItemDirtyPlate) ++units;
  if (secondGone && b != TGVItemCodes::kItemDirtyPlate) ++units;
  if (TGVScoreSys* score = TGVScoreSys::GetInstance()) score->AddTrashPenalty(GetPosition(), units);
  return true;
}

bool TGVTrashSt::SetItem(sItemInfo)
{
  // With 4 frames and the bin at frame 0, three throws show frames 1, 2 and 3. The next one finds
  // no frame left, since 3 + 1 is not below 4, and plays the "DoAnim" animation instead.
  const int frame = mSprite->GetCurrentFrame();
  if (frame + 1 < mSprite->GetNumFrames())
  {
    mSprite->SetCurrentFrame(frame + 1);
  }
  else
  {
    mSprite->Die();
    mSprite->Play("DoAnim");
  }
  return true;
}

void TGVTrashSt::SetPosition(const TVec2& position)
{
  TGVGameObject::SetPosition(position);
  mSprite->mDrawSpec.mMatrix.row[2].x = position.x;
  mSprite->mDrawSpec.mMatrix.row[2].y = position.y;
}

void TGVTrashSt::SetLayer(int layer)
{
  mSprite->SetLayer(layer);
  TGVGameObject::SetLayer(layer);
}

void TGVTrashSt::SetTint(TColor tint)
{
  mSprite->mDrawSpec.mTint = tint;
}

bool TGVTrashSt::HitTest(const TPoint& point, const TDrawSpec&)
{
  if (mLocked) return false;
  const TVec2 at(mSprite->mDrawSpec.mMatrix.row[2].x, mSprite->mDrawSpec.mMatrix.row[2].y);
  return HitBBox(point, at, mBounds);
}
