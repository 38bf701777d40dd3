#ifndef GASTROVA_RESTAURANT_GVFLYTEXT_H
#define GASTROVA_RESTAURANT_GVFLYTEXT_H

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "core/base/vec.h"
#include "restaurant/gveffectcurve.h"

class TSpriteText;

// A floating text message (score gains and losses, goal and expert reached, the shop's
// notices): laid out once in a box centred on its position and moved and faded by its
// curve set ("off_x", "off_y", "alpha"). The creator makes it with new and forgets it;
// it lives in TStorage<TGVFlyText, 0>, which its owner walks with Update and prunes
// every frame. Main thread only.
class TGVFlyText
{
public:
  static const char* const kFont;
  static constexpr unsigned kLineHeight = 20;

  // A negative or non-numeric box size reads as 0.
  TGVFlyText(int layer, const str& text, const TVec2& position, const str& curveFile, const TVec2& box);
  virtual ~TGVFlyText();

  void Update();

  boost::shared_ptr<TSpriteText> GetSprite() const { return mSprite; }
  unsigned GetBoxWidth() const { return mBoxWidth; }
  unsigned GetBoxHeight() const { return mBoxHeight; }
  float GetAlpha() const { return mAlpha; }

private:
  TGVFlyText(const TGVFlyText&) = delete;
  TGVFlyText& operator=(const TGVFlyText&) = delete;

  boost::shared_ptr<TSpriteText> mSprite;
  TGVEffectCurve mCurve;
  TVec2 mPosition;
  float mAlpha;
  unsigned mBoxWidth;
  unsigned mBoxHeight;
};

#endif
