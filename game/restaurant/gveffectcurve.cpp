/*
 * Plays one curve set once and puts a time limit on it. The constructor starts the curve, Advance
 * moves it and mElapsed together, and IsComplete reports whichever ends first.
 */
#include "restaurant/gveffectcurve.h"

#include <cmath>

#include "foundation/bezierfunctionunion.h"
#include "foundation/resourcemanager.h"
#include "foundation/utils.h"
#include "mac/debug.h"

TGVEffectCurve::TGVEffectCurve(const str& path) : mCurve(nullptr), mPath(path), mElapsed(0.0f)
{
  if (TResourceManager* resources = TResourceManager::GetInstance())
    mCurve = resources->GetBezierUnion(path);
  else
    mCurve = new TBezierFunctionUnion(path);
  mCurve->Start(false);
}

TGVEffectCurve::~TGVEffectCurve()
{
  delete mCurve;
}

float TGVEffectCurve::FrameStep()
{
  TUtils* utils = TUtils::GetInstance();
  return utils ? utils->mTimers[TUtils::kGameTimer].GetTickTime() : 0.0f;
}

void TGVEffectCurve::Advance(float dt)
{
  // A bad step is dropped whole: a NaN added to mElapsed would stay there and defeat the lifetime
  // limit.
  if (!std::isfinite(dt) || dt < 0.0f) return;
  const bool wasComplete = IsComplete();
  mElapsed += dt;
  mCurve->Advance(dt);
  // wasComplete holds this to one message: at 29.9 s a step of 0.2 s reports, the next one does
  // not.
  if (!wasComplete && !mCurve->IsComplete() && mElapsed >= kMaxLifetime)
    WriteDbg("The effect curve %s runs past %g s; the effect ends there", mPath.c_str(), double(kMaxLifetime));
}

float TGVEffectCurve::Value(const char* channel) const
{
  return mCurve->getValue(channel, 0.0f);
}

bool TGVEffectCurve::IsComplete() const
{
  return mCurve->IsComplete() || mElapsed >= kMaxLifetime;
}
