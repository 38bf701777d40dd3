#ifndef GASTROVA_RESTAURANT_GVTIMEDSTATION_H
#define GASTROVA_RESTAURANT_GVTIMEDSTATION_H

#include <boost/shared_ptr.hpp>

#include "level/gvroomcontract.h"

class TSprite;
class TXmlNode;

// A station with a body, a glow while it offers something and a countdown: the chili jar,
// the coffee machine and the jukebox. The body is hit-tested against the station's box and
// takes the tint; the glow keeps its own colour. The station makes both sprites by the end
// of its Init and shows them; they leave the play-field root with it. Owned by the level's
// scene list (or the shop scene). Main thread only.
class TGVTimedStation : public TGVStation
{
public:
  ~TGVTimedStation() override;

  bool HitTest(const TPoint& point, const TDrawSpec& spec) override;
  // Moves the body and the glow.
  void SetPosition(const TVec2& position) override;
  // The body only.
  void SetTint(TColor tint) override;
  int GetState() const override { return mState; }

  float GetTimer() const { return mTimer; }
  boost::shared_ptr<TSprite> GetGlow() const { return mGlow; }

protected:
  // state is the one before the first SetState.
  explicit TGVTimedStation(int state);

  // The station's element of its configuration file ("%d" for the restaurant), with its
  // box and pointers read; null reads as an element without attributes.
  TXmlNode* ReadElement(const char* configFile, const char* element);
  // Position, control point and layer from the element.
  void Place(TXmlNode* node);
  // The glow on the layer, the body on the one above.
  void LayerBodyAndGlow(int layer);
  // Puts the body, then the glow, on the play-field root.
  void Show();
  // The replacement as a station of the same class, or null after one log line.
  template <class T>
  static T* SameKind(TGVStation* replacement, const char* lost);

  boost::shared_ptr<TSprite> mBody;
  boost::shared_ptr<TSprite> mGlow;
  sBounds mBounds;
  int mState;
  float mTimer;

private:
  static void NotSameKind(const char* lost);
};

template <class T>
T* TGVTimedStation::SameKind(TGVStation* replacement, const char* lost)
{
  T* target = dynamic_cast<T*>(replacement);
  if (!target) NotSameKind(lost);
  return target;
}

#endif
