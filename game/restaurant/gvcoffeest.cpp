/*
 * Cycles between filling and ready: Update counts mTimer down until the cup is ready, and SetItem
 * starts the next fill. SetState changes the animation, the glow and the offered item together.
 * The constructor calls it only after Init, because its filling entry needs both sprites and the
 * configured fill time.
 */
#include "restaurant/gvcoffeest.h"

#include "core/gfx/animatedsprite.h"
#include "core/gfx/animatedtexture.h"
#include "core/gfx/texture.h"
#include "foundation/resourcemanager.h"
#include "foundation/userdata.h"
#include "foundation/utils.h"
#include "level/gvsound.h"
#include "restaurant/gvobjectconfig.h"

const char* const TGVCoffeeSt::kConfigFile = "config/%d/o_coffee_st.xml";
const char* const TGVCoffeeSt::kWorkSound = "audio/sfx/game/coffee_work.ogg";
const char* const TGVCoffeeSt::kGlowTexture = "restaurants/%d/objects/coffee_st/coffee_glow";

namespace {

// Not a state: the first SetState(0) of the constructor always runs its entry.
const int kCoffeeStNone = 2;

}  // namespace

TGVCoffeeSt::TGVCoffeeSt() : TGVTimedStation(kCoffeeStNone), mFillTime(0.0f)
{
  Init();
  Show();
  SetState(kCoffeeStFilling);
}

TGVCoffeeSt::~TGVCoffeeSt() = default;

str TGVCoffeeSt::MachineTexture()
{
  TUserData* user = TUserData::GetInstance();
  const int counter = user ? user->GetPlayData().upgcoffee : 0;
  // Counters 0 and 1 share the first picture, and 2 and above get the second; a missing user
  // record counts as 0.
  return TGVObjectConfig::WorldPath(counter > 1 ? "restaurants/%d/objects/coffee_st/coffee_st02"
                                                : "restaurants/%d/objects/coffee_st/coffee_st01");
}

void TGVCoffeeSt::Init()
{
  TXmlNode* node = ReadElement(kConfigFile, "coffee_st");
  mFillTime = TGVObjectConfig::Float(node, "fill_time");

  TResourceManager* resources = TResourceManager::GetInstance();
  mSprite = TAnimatedSprite::Create(0);
  // Both pointers share one object: mBody is the station's plain sprite, while mSprite gives this
  // class the animation calls.
  mBody = mSprite;
  if (TUtils* utils = TUtils::GetInstance()) mSprite->SetClock(utils->mTimers[TUtils::kGameTimer].GetClock());
  if (resources) mSprite->SetTexture(resources->GetAnimTexture(MachineTexture()));
  // The glow is a still picture, listed with the plain textures.
  mGlow = TSprite::Create(0, resources ? resources->GetTexture(TGVObjectConfig::WorldPath(kGlowTexture))
                                       : boost::shared_ptr<TTexture>());

  Place(node);
}

void TGVCoffeeSt::SetState(int state)
{
  mState = state;
  switch (state)
  {
  case kCoffeeStFilling:
    mItem = sItemInfo::Empty();
    mTimer = mFillTime;
    mSprite->Die();
    mSprite->Play("DoAnim");
    mGlow->SetVisible(false);
    break;
  case kCoffeeStReady:
    mSprite->Die();
    mItem = sItemInfo::Make(TGVItemCodes::kItemCoffee);
    mSprite->SetCurrentFrame(0);
    mGlow->SetVisible(true);
    break;
  default:
    break;
  }
}

void TGVCoffeeSt::Update(float dt)
{
  if (mState != kCoffeeStFilling) return;
  mTimer -= dt;
  // Unlike the chili jar, exactly 0 is enough: 0.5 left and a dt of 0.5 finish the cup in this
  // call.
  if (mTimer > 0.0f) return;
  // Overshoot is dropped: 0.1 left and a dt of 0.3 leave 0, not -0.2. The ready entry does not
  // touch the timer, so this is the value TransferState copies.
  mTimer = 0.0f;
  SetState(kCoffeeStReady);
}

bool TGVCoffeeSt::SetItem(sItemInfo)
{
  if (mState != kCoffeeStReady) return true;
  SetState(kCoffeeStFilling);
  // Played here and not in SetState, so the first fill and a state carried over to a replacement
  // start without the sound.
  TGVSound::Play(kWorkSound);
  return true;
}

bool TGVCoffeeSt::AquireItem(sItemInfo&, sItemInfo&, bool)
{
  return false;
}

void TGVCoffeeSt::TransferState(TGVCoffeeSt* target)
{
  if (!target) return;
  target->SetState(mState);
  // Set after SetState, whose filling entry gives the target a full fill time: with 2 of 8 seconds
  // left, the target goes on with 2.
  target->mTimer = mTimer;
}

void TGVCoffeeSt::TransferState(TGVStation* replacement)
{
  TransferState(SameKind<TGVCoffeeSt>(
      replacement,
      "Coffee machine: its replacement is no coffee machine; the cup is not carried over"));
}

void TGVCoffeeSt::SetLayer(int layer)
{
  LayerBodyAndGlow(layer);
  TGVGameObject::SetLayer(layer + 2);
}
