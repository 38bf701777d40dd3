#ifndef GASTROVA_FOUNDATION_BEZIERFUNCTIONUNION_H
#define GASTROVA_FOUNDATION_BEZIERFUNCTIONUNION_H

#include "core/base/str.h"

class TBezierFunctionSet;

// A time cursor over one curve set: an effect starts it, advances it by its frame time and
// reads its channels ("alpha", "scale", "off_x", ...) at the cursor. Made by
// TResourceManager::GetBezierUnion and owned by the effect; the set belongs to the
// resource manager. Start must come before the first Advance, getValue or IsComplete.
class TBezierFunctionUnion
{
public:
  // Binds to the set registered under the path; without one the union reads only
  // defaults and is complete at once.
  explicit TBezierFunctionUnion(str path);
  explicit TBezierFunctionUnion(TBezierFunctionSet* set);
  virtual ~TBezierFunctionUnion();

  // Cursor := the set's smallest argument.
  void Start(bool loop);
  // A looping union wraps once per call when the cursor reaches the set's end; a
  // non-finite step is refused.
  void Advance(float dt);
  bool IsComplete() const;
  // The named channel at the cursor, or def when the set lacks it.
  float getValue(str name, float def) const;

  float GetCursor() const { return mCursor; }
  bool IsLooping() const { return mLoop; }
  TBezierFunctionSet* GetSet() const { return mSet; }

private:
  TBezierFunctionUnion(const TBezierFunctionUnion&) = delete;
  TBezierFunctionUnion& operator=(const TBezierFunctionUnion&) = delete;

  float mCursor;
  TBezierFunctionSet* mSet;
  bool mLoop;
};

#endif
