/*
 * Runs one audience member as a three-state machine paced by its animations. StartApplause draws
 * against the crowd's probability for this seat and starts the lead-in, and Update moves on to the
 * next state when the current animation has ended. SpawnHat may create a hat at the seat while the
 * member is not standing. The draws for all of this come from the member's own generator.
 */
#include "restaurant/gvfxhumanofcrowd.h"

#include "core/app/platform.h"
#include "core/gfx/animatedsprite.h"
#include "core/gfx/animatedtexture.h"
#include "foundation/resourcemanager.h"
#include "foundation/spriteholder.h"
#include "foundation/utils.h"
#include "restaurant/gvfxcrowd.h"
#include "restaurant/gvfxhat.h"
#include "restaurant/storage.h"

const char* const TGVFXHumanOfCrowd::kTexture = "restaurants/5/interior/crowd";

TGVFXHumanOfCrowd::TGVFXHumanOfCrowd(TVec2 position, int type) : mState(kStanding), mPosition(position)
{
  TStorage<TGVFXHumanOfCrowd, 0>::mHolder.insert(this);
  mStand = str::getFormatted("Human0%dStand", type);
  mApplause = str::getFormatted("Human0%dApplause", type);
  mPreApplause = str::getFormatted("Human0%dPreApplause", type);
  mSprite = TAnimatedSprite::Create(kLayer);
  if (TUtils* utils = TUtils::GetInstance()) mSprite->SetClock(utils->mTimers[TUtils::kGameTimer].GetClock());
  mSprite->mDrawSpec.mMatrix.row[2].x = position.x;
  mSprite->mDrawSpec.mMatrix.row[2].y = position.y;
  if (TResourceManager* resources = TResourceManager::GetInstance())
    mSprite->SetTexture(resources->GetAnimTexture(str(kTexture)));
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) holder->AddChild(mSprite);
  Play(mStand);
  if (TPlatform* platform = TPlatform::GetInstance()) mRandom.Seed(platform->Rand());
}

TGVFXHumanOfCrowd::~TGVFXHumanOfCrowd()
{
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) holder->RemoveChild(mSprite);
}

float TGVFXHumanOfCrowd::Uniform()
{
  // The factor is a little under 2^-32, so even the largest draw rounds to a float below 1; with
  // 2^-32 itself, 4294967295 would round to 1.0f.
  return float(double(mRandom.Rand32()) * 2.3283063671497593e-10);
}

void TGVFXHumanOfCrowd::Play(const str& animation)
{
  mAnimation = animation;
  mSprite->Play(animation);
}

void TGVFXHumanOfCrowd::StartApplause()
{
  TGVFXCrowd* crowd = TGVFXCrowd::Current();
  const float p = crowd ? crowd->ApplauseProbability(mPosition.x) : 0.0f;
  // With p at 0.3 a draw of 0.25 goes on and one of 0.6 stops here. A member in its lead-in may
  // pass too but nothing changes for it, while one already applauding starts its applause again.
  if (Uniform() > p) return;
  if (mState == kStanding)
  {
    Play(mPreApplause);
    mState = kPreApplause;
  }
  else if (mState == kApplauding)
  {
    Play(mApplause);
  }
}

void TGVFXHumanOfCrowd::Update()
{
  if (mSprite->IsPlaying(-1)) return;
  if (mState == kPreApplause)
  {
    Play(mApplause);
    mState = kApplauding;
  }
  else if (mState == kApplauding)
  {
    Play(mStand);
    mState = kStanding;
  }
}

void TGVFXHumanOfCrowd::SpawnHat()
{
  if (mState == kStanding) return;
  if (Uniform() >= 0.5f) return;
  TGVFXCrowd* crowd = TGVFXCrowd::Current();
  // Asked anew for each throw, because the constructor of each hat reports to the crowd and may
  // change the answer.
  if (!crowd || !crowd->HatSpawnNeed()) return;
  const int texture = int(2.0 * mRandom.RandDouble()) + 1;
  const int curve = int(3.0 * mRandom.RandDouble()) + 1;
  // Truncation gives -1, 0 or 1: a draw of 0.7 makes 2.1, then 2, then 1. Side 0 flies with no
  // sideways movement.
  const int side = int(3.0 * mRandom.RandDouble()) - 1;
  const float delay = Uniform();
  new TGVFXHat(str::getFormatted("restaurants/5/interior/hat_%d", texture), mPosition,
               str::getFormatted("config/curves/fx_hat_%d.xml", curve), side, delay);
}
