#ifndef GASTROVA_RESTAURANT_GVEFFECTCURVE_H
#define GASTROVA_RESTAURANT_GVEFFECTCURVE_H

#include "core/base/str.h"

class TBezierFunctionUnion;

// The time line of one short-lived effect: its own cursor over a curve set, started once
// without looping and stepped by the game-world timer, so effects stand still during a
// pause. It counts as played out when the curve is complete, or at the latest after
// kMaxLifetime seconds, so a curve file with a wrong time axis never keeps an effect (and
// the end of a level that waits for it) alive. Owned by its effect. Main thread only.
class TGVEffectCurve
{
public:
  static constexpr float kMaxLifetime = 30.0f;

  // A path without a curve set gives a curve that reads 0 and is complete at once.
  explicit TGVEffectCurve(const str& path);
  ~TGVEffectCurve();

  // The game-world timer's step of this frame; 0 without the game's utilities.
  static float FrameStep();

  void Advance(float dt);
  // 0 for a channel the set lacks.
  float Value(const char* channel) const;
  bool IsComplete() const;
  float GetElapsed() const { return mElapsed; }
  const str& GetPath() const { return mPath; }

private:
  TGVEffectCurve(const TGVEffectCurve&) = delete;
  TGVEffectCurve& operator=(const TGVEffectCurve&) = delete;

  TBezierFunctionUnion* mCurve;
  str mPath;
  float mElapsed;
};

#endif
