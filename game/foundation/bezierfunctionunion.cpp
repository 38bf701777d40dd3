/*
 * Moves one cursor through a curve set, so that all channels read between two steps are sampled at
 * the same x. Start places the cursor, Advance moves it, and getValue and IsComplete only read it.
 */
#include "foundation/bezierfunctionunion.h"

#include <cmath>

#include "foundation/bezierfunctionset.h"
#include "foundation/resourcemanager.h"
#include "mac/debug.h"

TBezierFunctionUnion::TBezierFunctionUnion(str path) : mCursor(0), mSet(nullptr), mLoop(false)
{
  TResourceManager* resources = TResourceManager::GetInstance();
  mSet = resources ? resources->GetBSet(path) : nullptr;
  if (!mSet) WriteDbg("No curve set is registered for %s; its effect ends at once", path.c_str());
}

TBezierFunctionUnion::TBezierFunctionUnion(TBezierFunctionSet* set) : mCursor(0), mSet(set), mLoop(false) {}

TBezierFunctionUnion::~TBezierFunctionUnion() {}

void TBezierFunctionUnion::Start(bool loop)
{
  mCursor = mSet ? mSet->GetMinArgument() : 0.0f;
  mLoop = loop;
}

void TBezierFunctionUnion::Advance(float dt)
{
  // A NaN would stay in the cursor through later additions, and the comparison in IsComplete would
  // then never become true.
  if (!std::isfinite(dt))
  {
    WriteDbg("A curve cursor was advanced by a non-finite step; the step is ignored");
    return;
  }
  mCursor += dt;
  if (!mSet) return;
  // The wrap keeps the overshoot: over a range of 1 to 3, a cursor at 3.25 goes back to 1.25.
  float largest = mSet->GetMaxArgument();
  // A set without span (no curves, or curves of one point) has nothing to wrap into.
  if (mLoop && mCursor >= largest && largest > mSet->GetMinArgument())
    mCursor = mCursor - largest + mSet->GetMinArgument();
}

bool TBezierFunctionUnion::IsComplete() const
{
  return !mSet || mCursor >= mSet->GetMaxArgument();
}

float TBezierFunctionUnion::getValue(str name, float def) const
{
  return mSet ? mSet->getValue(name, mCursor, def) : def;
}
