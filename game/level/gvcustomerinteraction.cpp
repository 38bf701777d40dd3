// What seated customers do to their neighbours: noise that annoys them and flirts between
// kinds 7 and 8, with the hearts of every mood increase and the noise puffs.
#include "level/gvcustomer.h"

#include "core/base/str.h"
#include "level/gvroomcontract.h"

namespace {

const int kNoisyKind = 3;
const int kFlirtKindA = 7;
const int kFlirtKindB = 8;
const float kPuffPeriod = 0.3f;
const float kHeartPeriod = 0.2f;
// The second puff of a pair starts this far below the first.
const TVec2 kSecondPuff(0.0f, 45.0f);
// Hearts start up to this far left or right of the head.
const float kHeartSpread = 40.0f;
const char* const kHeartCurve = "config/curves/fx_hippie_heart%d.xml";

bool Interacts(int kind)
{
  return kind == kNoisyKind || kind == kFlirtKindA || kind == kFlirtKindB;
}

// Waiting for the food, a dessert or the bill: the only times a guest has time for others.
bool Idle(int state)
{
  return state == kCustomerOrder || state == kCustomerWantDessert || state == kCustomerReadyToPay;
}

void Disturb(TGVCustomer* neighbour, int noiseReaction)
{
  if (neighbour && noiseReaction != 0) neighbour->SetState(kCustomerDisturbed);
}

}  // namespace

void TGVCustomer::UpdateInteraction(float dt)
{
  if (!Interacts(mKind) || !Idle(mState)) return;
  mInteractionDelay -= dt;
  if (mInteractionDelay > 0.0f) return;
  mInteractionDelay = mInteractionDelayMin + (mInteractionDelayMax - mInteractionDelayMin) * RandomUnit(mRandom);

  if (mKind == kNoisyKind)
  {
    if (mRight) Disturb(mRight, mRight->mNoiseReaction);
    if (mLeft) Disturb(mLeft, mLeft->mNoiseReaction);
    SetState(kCustomerMakeNoise);
    return;
  }
  bool flirtedRight = false;
  if (mRight && IsFlirtPossible(mRight))
  {
    mRight->ReceiveFlirt();
    flirtedRight = true;
  }
  if (mLeft && IsFlirtPossible(mLeft))
  {
    mLeft->ReceiveFlirt();
    SetState(kCustomerFlirted);
  }
  else if (flirtedRight)
  {
    SetState(kCustomerFlirted);
  }
  else
  {
    // Nobody to flirt with: it makes a scene instead.
    SetState(kCustomerMakeNoise);
    if (mRight) Disturb(mRight, mRight->mNoiseReaction);
    if (mLeft) Disturb(mLeft, mLeft->mNoiseReaction);
  }
}

void TGVCustomer::ReceiveFlirt()
{
  if (mFlirtReaction == 0 || mState == kCustomerFlirted) return;
  mInteractionDelay = mInteractionDelayMin + (mInteractionDelayMax - mInteractionDelayMin) * RandomUnit(mRandom);
  SetState(kCustomerFlirted);
  // Runs along a row of alternating kinds and stops at those already flirting.
  if (mRight && mRight->IsFlirtPossible(this)) mRight->ReceiveFlirt();
  if (mLeft && mLeft->IsFlirtPossible(this)) mLeft->ReceiveFlirt();
}

void TGVCustomer::UpdateReaction(float dt)
{
  switch (mState)
  {
  case kCustomerFlirted:
    mInteractionTimer -= dt;
    if (mInteractionTimer > 0.0f) return;
    mInteractionDelay = mInteractionDelayMin + (mInteractionDelayMax - mInteractionDelayMin) * RandomUnit(mRandom);
    SetState(mPrevState);
    mTimerKind = mPrevTimerKind;
    mTimer = mPrevTimer;
    IncreaseMood(mFlirtReaction, false);
    SetState(kCustomerSeatedHappy);
    break;
  case kCustomerMakeNoise:
    mPuffTimer -= dt;
    if (mPuffTimer <= 0.0f)
    {
      mPuffTimer = kPuffPeriod;
      if (TGVRoomContract* contract = TGVRoomContract::GetInstance())
      {
        const TVec2 p = GetPosition() + mSitMoodOffset;
        contract->CreateNoise(p, true);
        contract->CreateNoise(p + kSecondPuff, false);
      }
    }
    mInteractionTimer -= dt;
    if (mInteractionTimer > 0.0f) return;
    mInteractionDelay = mInteractionDelayMin + (mInteractionDelayMax - mInteractionDelayMin) * RandomUnit(mRandom);
    SetState(mPrevState);
    mTimerKind = mPrevTimerKind;
    mTimer = mPrevTimer;
    break;
  case kCustomerDisturbed:
    if (!BodyStopped()) return;
    SetState(mPrevState);
    mTimerKind = mPrevTimerKind;
    mTimer = mPrevTimer;
    DecreaseMood(mNoiseReaction);
    break;
  default:
    break;
  }
}

void TGVCustomer::UpdateHearts(float dt)
{
  if (mHeartsLeft <= 0) return;
  mPuffTimer -= dt;
  if (mPuffTimer > 0.0f) return;
  --mHeartsLeft;
  mPuffTimer = kHeartPeriod;
  const float r = RandomUnit(mRandom);
  const int curve = r < 0.3f ? 2 : r < 0.6f ? 1 : 3;
  TVec2 position = GetPosition() + (mState <= kCustomerHappyInQueue ? mStandHeadOffset : mSitHeadOffset);
  position.x += RandomUnit(mRandom) * kHeartSpread - kHeartSpread / 2.0f;
  if (TGVRoomContract* contract = TGVRoomContract::GetInstance())
    contract->CreateHippieHeart(position, str::getFormatted(kHeartCurve, curve));
}
