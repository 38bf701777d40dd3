#ifndef GASTROVA_LEVEL_GVCLOUD_H
#define GASTROVA_LEVEL_GVCLOUD_H

#include <boost/shared_ptr.hpp>

#include "level/gvgameobject.h"

class TBezierFunctionUnion;
class TGVItemBase;
class TSprite;

// The thought bubble over a seated customer showing what it wants; what it offers is what
// the seat and the waitress read. Owned, placed and updated by its customer, never in the
// level's scene list. It fades in and out at 5.1 alpha per second and offers nothing while
// it fades; it pulses while the waitress brings the wanted item. Main thread only.
class TGVCloud : public TGVGameObject
{
public:
  static constexpr float kFadeSpeed = 5.1f;
  static constexpr float kBlinkAlpha = 0.7f;
  static const char* const kCloudTexture;
  static const char* const kBlinkTexture;
  static const char* const kBlinkCurve;

  TGVCloud();
  ~TGVCloud() override;

  int GetObjectID() const override { return kObjCloud; }
  void Update(float dt) override;
  // The bubble on layer, the highlight above it, the item above both.
  void SetLayer(int layer) override;
  // The empty item while fading; a dish comes with its plate.
  sItemInfo GetItem() override;
  void SetPosition(const TVec2& position) override;

  // The item graphic's answer; the flag has no effect.
  bool SetItem(sItemInfo item, bool order);
  using TGVGameObject::SetItem;
  void Show();
  // Also stops the pulsing.
  void Hide();
  void SetOrderBlink(bool on);
  bool IsOrderBlinking() const { return mBlinking; }
  // The highlight keeps its own alpha.
  void SetAlpha(float alpha);
  float GetAlpha() const;
  void SetScale(float scale);

  bool IsFadingIn() const { return mFadingIn; }
  bool IsFadingOut() const { return mFadingOut; }
  // Null when the restaurant library gives no item graphic.
  TGVItemBase* GetItemGraphic() const { return mItemGraphic; }
  boost::shared_ptr<TSprite> GetCloudSprite() const { return mCloudSprite; }
  boost::shared_ptr<TSprite> GetBlinkSprite() const { return mBlinkSprite; }

private:
  // The pulse runs on the panel timer, so it goes on while the game world is paused.
  static float BlinkStep(float dt);

  boost::shared_ptr<TSprite> mCloudSprite;
  boost::shared_ptr<TSprite> mBlinkSprite;
  TGVItemBase* mItemGraphic;
  bool mFadingIn;
  bool mFadingOut;
  bool mBlinking;
  TBezierFunctionUnion* mBlinkCurve;
};

#endif
