#ifndef GASTROVA_LEVEL_GVCUSTOMERITEM_H
#define GASTROVA_LEVEL_GVCUSTOMERITEM_H

#include <map>

#include <boost/shared_ptr.hpp>

#include "level/gvgameobject.h"

class TSprite;
class TTexture;

// What a customer eats from its hand: a snack bottom, a snack top or a dessert, drawn at
// half size. Owned and placed by its customer, never in the level's scene list; the
// pictures are those of the restaurant current when it is made. Main thread only.
class TGVCustomerItem : public TGVGameObject
{
public:
  static constexpr float kScale = 0.5f;

  TGVCustomerItem();
  ~TGVCustomerItem() override;

  int GetObjectID() const override { return kObjCustomerItem; }
  void Init() override;
  bool HitTest(const TPoint& point, const TDrawSpec& spec) override;
  void SetLayer(int layer) override;
  // Moves the picture only; the stored position stays.
  void SetPosition(const TVec2& position) override;

  // Always true. The picture changes only while the hand is empty; a later code is
  // stored and keeps the picture shown.
  bool SetItem(int code);
  using TGVGameObject::SetItem;
  void SetVisible(bool visible);
  bool IsVisible() const;
  // Absolute, not cumulative.
  void SetScale(float scale);

  boost::shared_ptr<TSprite> GetSprite() const { return mSprite; }

private:
  boost::shared_ptr<TSprite> mSprite;
  std::map<int, boost::shared_ptr<TTexture>> mTextures;
};

#endif
