/*
 * Cycles a machine from empty through working to ready and back. AquireItem starts it by way of
 * SetItem, Update ends the work when the timer runs out, and a further SetItem empties it. Each
 * step goes through SetState, which sets the offered item, the timer and the animation to match.
 * Init has to run first, since it makes the sprite that the other methods use unchecked.
 */
#include "restaurant/gvyoghurtst.h"

#include "core/gfx/animatedsprite.h"
#include "core/gfx/animatedtexture.h"
#include "foundation/resourcemanager.h"
#include "foundation/spriteholder.h"
#include "foundation/utils.h"
#include "level/gvsound.h"
#include "restaurant/gvfxsnowflake.h"
#include "restaurant/gvobjectconfig.h"

const char* const TGVYoghurtSt::kConfigFile = "config/%d/o_yoghurt_st.xml";
const char* const TGVYoghurtSt::kWorkSound = "audio/sfx/game/yoghurt_work.ogg";

namespace {

// A sixth of a turn between the flakes.
const float kFlakeAngle = 1.0471976f;

}  // namespace

TGVYoghurtSt::TGVYoghurtSt(int stationId, int product)
  : mBounds(), mState(kYoghurtStEmpty), mProduct(product), mStationId(stationId), mWorkTime(0.0f), mTimer(0.0f)
{
  Init();
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) holder->AddChild(mSprite);
  SetState(kYoghurtStEmpty);
}

TGVYoghurtSt::~TGVYoghurtSt()
{
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) holder->RemoveChild(mSprite);
}

// Any product other than the second snack top gets the first picture.
str TGVYoghurtSt::GetTextureName() const
{
  return TGVObjectConfig::WorldPath(mProduct == TGVItemCodes::kItemSnackTop2
                                      ? "restaurants/%d/objects/yoghurt_st/yoghurt02"
                                      : "restaurants/%d/objects/yoghurt_st/yoghurt01");
}

void TGVYoghurtSt::Init()
{
  const str file = TGVObjectConfig::WorldPath(kConfigFile);
  TXmlNode* node = TGVObjectConfig::Element(file, "yoghurt_st");
  InitBBox(TGVObjectConfig::Child(node, file, "bbox"), mBounds);
  InitPointers(node);
  // The box, pointers and work time are shared by all stations, while the place is read from a
  // child element per station, "yoghurt1" for id 1.
  TXmlNode* place = TGVObjectConfig::Child(node, file, str::getFormatted("yoghurt%d", mStationId));
  mWorkTime = TGVObjectConfig::Float(node, "work_time");

  mSprite = TAnimatedSprite::Create(0);
  // Runs the animation on the game timer's clock.
  if (TUtils* utils = TUtils::GetInstance()) mSprite->SetClock(utils->mTimers[TUtils::kGameTimer].GetClock());
  if (TResourceManager* resources = TResourceManager::GetInstance())
    mSprite->SetTexture(resources->GetAnimTexture(GetTextureName()));

  SetPosition(TVec2(TGVObjectConfig::Float(place, "pos_x"), TGVObjectConfig::Float(place, "pos_y")));
  SetControlPoint(TPoint{TGVObjectConfig::Int(place, "control_pnt_x"), TGVObjectConfig::Int(place, "control_pnt_y")});
  SetLayer(TGVObjectConfig::Int(place, "layer"));
}

void TGVYoghurtSt::PlayAnimation(const char* name)
{
  mAnimation = name;
  mSprite->Play(name);
}

void TGVYoghurtSt::SetState(int state)
{
  // A value outside the three states is still stored and still calls Die on the sprite, but starts
  // no animation.
  mState = state;
  mSprite->Die();
  switch (state)
  {
  case kYoghurtStEmpty:
    mItem = sItemInfo::Empty();
    PlayAnimation("Empty");
    break;
  case kYoghurtStWork:
    mTimer = mWorkTime;
    PlayAnimation("Work");
    break;
  case kYoghurtStReady:
    mItem = sItemInfo::Make(mProduct);
    PlayAnimation("Ready");
    // The angles run from 60 to 360 degrees in steps of 60, which spreads the six flakes evenly
    // around the station. Their pointers are not kept, so the station does not delete them.
    for (int k = 1; k <= kSnowflakes; ++k) new TGVFXSnowflake(GetPosition(), float(k) * kFlakeAngle);
    break;
  default:
    break;
  }
}

void TGVYoghurtSt::Update(float dt)
{
  if (mState != kYoghurtStWork) return;
  mTimer -= dt;
  // Reaching exactly zero ends the work, and any overshoot is dropped: a work time of 5 with steps
  // of 2 gives 3, 1 and -1, which becomes 0 as the station turns ready.
  if (mTimer > 0.0f) return;
  mTimer = 0.0f;
  SetState(kYoghurtStReady);
}

bool TGVYoghurtSt::SetItem(sItemInfo)
{
  switch (mState)
  {
  case kYoghurtStEmpty:
    SetState(kYoghurtStWork);
    TGVSound::Play(kWorkSound);
    return true;
  case kYoghurtStReady:
    SetState(kYoghurtStEmpty);
    return true;
  default:
    return false;
  }
}

// A ready station refuses here as well; its cup is cleared through SetItem. A test on an empty
// station answers true without starting it.
bool TGVYoghurtSt::AquireItem(sItemInfo&, sItemInfo&, bool test)
{
  if (mState != kYoghurtStEmpty) return false;
  if (test) return true;
  return SetItem(sItemInfo::Empty());
}

void TGVYoghurtSt::SetPosition(const TVec2& position)
{
  TGVGameObject::SetPosition(position);
  mSprite->mDrawSpec.mMatrix.row[2].x = position.x;
  mSprite->mDrawSpec.mMatrix.row[2].y = position.y;
}

void TGVYoghurtSt::SetLayer(int layer)
{
  mSprite->SetLayer(layer);
  // The object sorts two layers above its picture: 10 for the sprite means 12 for the station.
  TGVGameObject::SetLayer(layer + 2);
}

void TGVYoghurtSt::SetTint(TColor tint)
{
  mSprite->mDrawSpec.mTint = tint;
}

bool TGVYoghurtSt::HitTest(const TPoint& point, const TDrawSpec&)
{
  if (mLocked) return false;
  const TVec2 at(mSprite->mDrawSpec.mMatrix.row[2].x, mSprite->mDrawSpec.mMatrix.row[2].y);
  return HitBBox(point, at, mBounds);
}
