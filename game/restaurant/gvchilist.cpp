#include "restaurant/gvchilist.h"

#include "core/gfx/sprite.h"
#include "core/gfx/texture.h"
#include "foundation/resourcemanager.h"
#include "foundation/spriteholder.h"
#include "foundation/userdata.h"
#include "mac/debug.h"
#include "restaurant/gvobjectconfig.h"

const char* const TGVChiliSt::kConfigFile = "config/%d/o_chili_st.xml";
const char* const TGVChiliSt::kGlowTexture = "restaurants/common/objects/chili_st/chili_glow";

TGVChiliSt::TGVChiliSt(int level)
  : mBounds(), mTimer(0.0f), mRechargeTime(0.0f), mState(kChiliStRecharging), mLevel(level)
{
  Init();
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
  {
    holder->AddChild(mSprite);
    holder->AddChild(mGlow);
  }
}

TGVChiliSt::~TGVChiliSt()
{
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
  {
    holder->RemoveChild(mSprite);
    holder->RemoveChild(mGlow);
  }
}

str TGVChiliSt::StationTexture()
{
  TUserData* user = TUserData::GetInstance();
  const int counter = user ? user->GetPlayData().upgchili : 0;
  return counter == 1 ? "restaurants/common/objects/chili_st/chili_st" : "restaurants/common/objects/chili_st/chili_st02";
}

void TGVChiliSt::Init()
{
  const str file = TGVObjectConfig::WorldPath(kConfigFile);
  TXmlNode* node = TGVObjectConfig::Element(file, "chili_st");
  InitBBox(TGVObjectConfig::Child(node, file, "bbox"), mBounds);
  InitPointers(node);
  mRechargeTime = TGVObjectConfig::Float(node, "time_recharge");

  TResourceManager* resources = TResourceManager::GetInstance();
  mSprite = TSprite::Create(0, resources ? resources->GetTexture(StationTexture()) : boost::shared_ptr<TTexture>());
  mSprite->SetVisible(true);
  mGlow = TSprite::Create(0, resources ? resources->GetTexture(kGlowTexture) : boost::shared_ptr<TTexture>());
  mGlow->SetVisible(false);

  SetPosition(TVec2(TGVObjectConfig::Float(node, "pos_x"), TGVObjectConfig::Float(node, "pos_y")));
  SetControlPoint(TPoint{TGVObjectConfig::Int(node, "control_pnt_x"), TGVObjectConfig::Int(node, "control_pnt_y")});
  SetLayer(TGVObjectConfig::Int(node, "layer"));
  SetState(kChiliStRecharging);
}

void TGVChiliSt::SetState(int state)
{
  if (state == kChiliStRecharging)
  {
    mTimer = mRechargeTime;
    mGlow->SetVisible(false);
    mItem = sItemInfo::Empty();
  }
  else if (state == kChiliStReady)
  {
    mGlow->SetVisible(true);
    mItem = sItemInfo{mLevel, false, TGVItemCodes::kItemNone};
  }
  mState = state;
}

void TGVChiliSt::Update(float dt)
{
  if (mState != kChiliStRecharging) return;
  mTimer -= dt;
  // Strictly below: the jar is charged in the first frame after the time has fully passed.
  if (mTimer < 0.0f) SetState(kChiliStReady);
}

bool TGVChiliSt::SetItem(sItemInfo)
{
  if (mState == kChiliStReady) SetState(kChiliStRecharging);
  return true;
}

void TGVChiliSt::TransferState(TGVChiliSt* target)
{
  if (!target) return;
  target->SetState(mState);
  target->mTimer = mTimer;
}

void TGVChiliSt::TransferState(TGVStation* replacement)
{
  TGVChiliSt* target = dynamic_cast<TGVChiliSt*>(replacement);
  if (!target)
  {
    WriteDbg("Chili jar: its replacement is no chili jar; the recharge is not carried over");
    return;
  }
  TransferState(target);
}

void TGVChiliSt::SetPosition(const TVec2& position)
{
  TGVGameObject::SetPosition(position);
  for (TSprite* sprite : {mSprite.get(), mGlow.get()})
  {
    sprite->mDrawSpec.mMatrix.row[2].x = position.x;
    sprite->mDrawSpec.mMatrix.row[2].y = position.y;
  }
}

void TGVChiliSt::SetLayer(int layer)
{
  mGlow->SetLayer(layer);
  mSprite->SetLayer(layer + 1);
  TGVGameObject::SetLayer(layer);
}

void TGVChiliSt::SetTint(TColor tint)
{
  mSprite->mDrawSpec.mTint = tint;
}

bool TGVChiliSt::HitTest(const TPoint& point, const TDrawSpec&)
{
  if (mLocked) return false;
  const TVec2 at(mSprite->mDrawSpec.mMatrix.row[2].x, mSprite->mDrawSpec.mMatrix.row[2].y);
  return HitBBox(point, at, mBounds);
}
