/*
 * Runs a button that alternates between recharging and ready. Update counts the recharge down,
 * AquireItem spends the charge on the stations passed in and starts the next recharge, and
 * TransferState copies charge or remaining time to a replacement. Both changes go through
 * SetState, which swaps the charged and disabled pictures and the pulse together, while HitTest
 * drives the hover picture. The sprites come from Init, so the calls that use them without a null
 * check, such as SetLayer and SetTint, must come after it.
 */
#include "restaurant/gvsuperflame.h"

#include "core/gfx/sprite.h"
#include "core/gfx/texture.h"
#include "foundation/resourcemanager.h"
#include "foundation/spriteholder.h"
#include "level/gvsound.h"
#include "restaurant/gvfxbutton.h"
#include "restaurant/gvmainst.h"
#include "restaurant/gvobjectconfig.h"

const char* const TGVSuperFlame::kChargedTexture = "restaurants/stove_button";
const char* const TGVSuperFlame::kDisabledTexture = "restaurants/stove_button_dis";
const char* const TGVSuperFlame::kHoverTexture = "restaurants/stove_button_a";
const char* const TGVSuperFlame::kFireSound = "audio/sfx/game/super_flame.ogg";

namespace {

// Yields an empty pointer when there is no resource manager, and the sprite is then created with
// that.
boost::shared_ptr<TTexture> Texture(const char* name)
{
  TResourceManager* resources = TResourceManager::GetInstance();
  return resources ? resources->GetTexture(name) : boost::shared_ptr<TTexture>();
}

}  // namespace

TGVSuperFlame::TGVSuperFlame(const str& file, TGVMainSt* first, TGVMainSt* second)
  : mBounds(),
    mFirst(first),
    mSecond(second),
    mPulse(nullptr),
    mRechargeTime(0.0f),
    mRechargeCountdown(0.0f),
    mState(kSuperFlameRecharging)
{
  TXmlNode* node = TGVObjectConfig::Element(file, "super_flame");
  InitPointers(node);
  InitBBox(TGVObjectConfig::Child(node, file, "bbox"), mBounds);
  const TVec2 position(TGVObjectConfig::Float(node, "pos_x"), TGVObjectConfig::Float(node, "pos_y"));
  const TPoint cell{TGVObjectConfig::Int(node, "control_pnt_x"), TGVObjectConfig::Int(node, "control_pnt_y")};
  const int layer = TGVObjectConfig::Int(node, "layer");
  mRechargeTime = TGVObjectConfig::Float(node, "recharge_time");
  // The pulse and mRechargeTime must both be ready before Init, because Init enters the recharging
  // state, which hides the pulse and copies the recharge time into the countdown.
  mPulse = new TGVFXButton(position);
  Init();
  SetPosition(position);
  SetControlPoint(cell);
  SetLayer(layer);
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
  {
    holder->AddChild(mDisabledSprite);
    holder->AddChild(mChargedSprite);
    holder->AddChild(mHoverSprite);
  }
}

TGVSuperFlame::~TGVSuperFlame()
{
  delete mPulse;
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
  {
    holder->RemoveChild(mDisabledSprite);
    holder->RemoveChild(mChargedSprite);
    holder->RemoveChild(mHoverSprite);
  }
}

void TGVSuperFlame::Init()
{
  mDisabledSprite = TSprite::Create(0, Texture(kDisabledTexture));
  mChargedSprite = TSprite::Create(0, Texture(kChargedTexture));
  mHoverSprite = TSprite::Create(0, Texture(kHoverTexture));
  mChargedSprite->SetVisible(false);
  mHoverSprite->SetVisible(false);
  SetState(kSuperFlameRecharging);
}

// Entering the recharging state refills the whole countdown, even when the button was already
// recharging.
void TGVSuperFlame::SetState(int state)
{
  mState = state;
  if (state == kSuperFlameRecharging)
  {
    mRechargeCountdown = mRechargeTime;
    mChargedSprite->SetVisible(false);
    mDisabledSprite->SetVisible(true);
    if (mPulse) mPulse->Hide();
  }
  else if (state == kSuperFlameReady)
  {
    mChargedSprite->SetVisible(true);
    mDisabledSprite->SetVisible(false);
    if (mPulse) mPulse->Show();
  }
}

void TGVSuperFlame::TransferState(TGVStation* replacement)
{
  TGVSuperFlame* flame = dynamic_cast<TGVSuperFlame*>(replacement);
  if (!flame || flame == this) return;
  flame->SetState(mState);
  // Written after SetState, which has just reset the countdown to the replacement's full time.
  // With a recharge time of 30 and 12 seconds left, the replacement goes to 30 and then back to
  // 12.
  flame->mRechargeCountdown = mRechargeCountdown;
}

void TGVSuperFlame::Update(float dt)
{
  if (mState == kSuperFlameRecharging)
  {
    mRechargeCountdown -= dt;
    // The comparison is strict, so a countdown of exactly zero waits one more update: from 1.0
    // with steps of 0.5 it passes 0.5 and 0.0 and becomes ready at -0.5.
    if (mRechargeCountdown < 0.0f) SetState(kSuperFlameReady);
  }
  if (mPulse) mPulse->Update();
}

bool TGVSuperFlame::AquireItem(sItemInfo& first, sItemInfo& second, bool test)
{
  if (test || mState != kSuperFlameReady) return true;
  // One free hand is enough to fire. With both full the click is swallowed and the charge is kept.
  if (first.code != TGVItemCodes::kItemNone && second.code != TGVItemCodes::kItemNone) return true;
  if (mFirst) mFirst->SuperFlame();
  if (mSecond) mSecond->SuperFlame();
  SetState(kSuperFlameRecharging);
  TGVSound::Play(kFireSound);
  return true;
}

bool TGVSuperFlame::HitTest(const TPoint& point, const TDrawSpec&)
{
  // A recharging button still reports a hit, though without the hover picture; a locked one
  // reports none.
  const bool hit = !mLocked && HitBBox(point, GetPosition(), mBounds);
  mHoverSprite->SetVisible(hit && mState == kSuperFlameReady);
  return hit;
}

void TGVSuperFlame::SetLayer(int layer)
{
  // The object itself sorts above its pictures: layer 10 puts the charged picture on 10, the
  // disabled one on 11, the hover one on 12 and the object on 13.
  mChargedSprite->SetLayer(layer);
  mDisabledSprite->SetLayer(layer + 1);
  mHoverSprite->SetLayer(layer + 2);
  TGVGameObject::SetLayer(layer + 3);
}

bool TGVSuperFlame::SetItem(sItemInfo)
{
  return true;
}

void TGVSuperFlame::SetPosition(const TVec2& position)
{
  TGVGameObject::SetPosition(position);
  for (const boost::shared_ptr<TSprite>& sprite : {mDisabledSprite, mChargedSprite, mHoverSprite})
  {
    // Lets a position be set before Init has made the sprites.
    if (!sprite) continue;
    sprite->mDrawSpec.mMatrix.row[2].x = position.x;
    sprite->mDrawSpec.mMatrix.row[2].y = position.y;
  }
}

void TGVSuperFlame::SetTint(TColor tint)
{
  mDisabledSprite->mDrawSpec.mTint = tint;
}
