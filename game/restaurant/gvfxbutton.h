#ifndef GASTROVA_RESTAURANT_GVFXBUTTON_H
#define GASTROVA_RESTAURANT_GVFXBUTTON_H

#include <boost/shared_ptr.hpp>

#include "core/base/vec.h"

class TBezierFunctionUnion;
class TSprite;

// The glow that pulses over a charged stove button, looping along "config/curves/fx_button.xml"
// at the game-world pace, so it stands still while the game is paused. Owned by its
// button, in no effect registry; its sprite lies on a fixed layer above the counter and
// never moves. Main thread only.
class TGVFXButton
{
public:
  static const char* const kCurve;
  static const char* const kTexture;
  static constexpr int kLayer = 710;

  explicit TGVFXButton(const TVec2& position);
  virtual ~TGVFXButton();

  // Restarts the pulse from its beginning.
  void Show();
  void Hide();
  // Steps the pulse by the game-world timer's step while shown.
  virtual void Update();

  boost::shared_ptr<TSprite> GetSprite() const { return mSprite; }
  bool IsShown() const;

private:
  TGVFXButton(const TGVFXButton&) = delete;
  TGVFXButton& operator=(const TGVFXButton&) = delete;

  boost::shared_ptr<TSprite> mSprite;
  TBezierFunctionUnion* mCurve;
};

#endif
