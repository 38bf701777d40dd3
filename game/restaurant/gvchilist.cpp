/*
 * Alternates between recharging and ready: Update counts mTimer down and switches to ready, and
 * SetItem switches back when the chili is taken. SetState keeps the glow, the offered item and the
 * state in step, so changes of state go through it.
 */
#include "restaurant/gvchilist.h"

#include "core/gfx/sprite.h"
#include "core/gfx/texture.h"
#include "foundation/resourcemanager.h"
#include "foundation/userdata.h"
#include "restaurant/gvobjectconfig.h"

const char* const TGVChiliSt::kConfigFile = "config/%d/o_chili_st.xml";
const char* const TGVChiliSt::kGlowTexture = "restaurants/common/objects/chili_st/chili_glow";

TGVChiliSt::TGVChiliSt(int level)
  : TGVTimedStation(kChiliStRecharging),
    mRechargeTime(0.0f),
    mLevel(level)
{
  Init();
  Show();
}

TGVChiliSt::~TGVChiliSt() = default;

str TGVChiliSt::StationTexture()
{
  TUserData* user = TUserData::GetInstance();
  const int counter = user ? user->GetPlayData().upgchili : 0;
  return counter == 1 ? "restaurants/common/objects/chili_st/chili_st" : "restaurants/common/objects/chili_st/chili_st02";
}

void TGVChiliSt::Init()
{
  TXmlNode* node = ReadElement(kConfigFile, "chili_st");
  mRechargeTime = TGVObjectConfig::Float(node, "time_recharge");

  TResourceManager* resources = TResourceManager::GetInstance();
  mBody = TSprite::Create(
      0, resources ? resources->GetTexture(StationTexture()) : boost::shared_ptr<TTexture>());
  mBody->SetVisible(true);
  mGlow = TSprite::Create(0, resources ? resources->GetTexture(kGlowTexture) : boost::shared_ptr<TTexture>());
  mGlow->SetVisible(false);

  Place(node);
  // Comes last, because SetState uses mGlow and copies mRechargeTime into the timer.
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
  // With 0.5 left and a dt of 0.5 the timer stops at 0 and the jar is still recharging; the next
  // positive dt makes it ready.
  mTimer -= dt;
  // Strictly below: the jar is charged in the first frame after the time has fully passed.
  if (mTimer < 0.0f) SetState(kChiliStReady);
}

// Also returns true while the jar recharges, when nothing changes.
bool TGVChiliSt::SetItem(sItemInfo)
{
  if (mState == kChiliStReady) SetState(kChiliStRecharging);
  return true;
}

void TGVChiliSt::TransferState(TGVChiliSt* target)
{
  if (!target) return;
  target->SetState(mState);
  // Must follow SetState, whose recharging entry fills the target's timer: a jar with 3 of 10
  // seconds left passes on 3, not 10.
  target->mTimer = mTimer;
}

void TGVChiliSt::TransferState(TGVStation* replacement)
{
  TransferState(SameKind<TGVChiliSt>(
      replacement, "Chili jar: its replacement is no chili jar; the recharge is not carried over"));
}

void TGVChiliSt::SetLayer(int layer)
{
  LayerBodyAndGlow(layer);
  TGVGameObject::SetLayer(layer);
}
