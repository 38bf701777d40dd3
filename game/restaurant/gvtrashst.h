#ifndef GASTROVA_RESTAURANT_GVTRASHST_H
#define GASTROVA_RESTAURANT_GVTRASHST_H

#include <boost/shared_ptr.hpp>

#include "level/gvroomcontract.h"

class TAnimatedSprite;

// The trash bin: it takes items from the waitress's hands and never offers one. When a
// hand holds a dirty plate or a burnt product only those go and the other hand keeps
// its item; otherwise both hands are emptied. Food thrown away is charged by the scoring,
// dirty plates are free. Every throw shows the bin one frame fuller. One per level (and
// one in the shop scene), owned by its scene list; placed by "trashbin" of
// "config/%d/o_trashbin.xml". Main thread only.
class TGVTrashSt : public TGVStation
{
public:
  static const char* const kConfigFile;
  static const char* const kTexture;
  static const char* const kThrowSound;

  TGVTrashSt();
  ~TGVTrashSt() override;

  int GetObjectID() const override { return kObjTrashSt; }
  void Init() override;
  bool HitTest(const TPoint& point, const TDrawSpec& spec) override;
  void SetLayer(int layer) override;
  // Shows the bin one frame fuller; the item is ignored.
  bool SetItem(sItemInfo item) override;
  void SetPosition(const TVec2& position) override;
  // The throw. False when both hands were empty; then the hands are as they came. With
  // test set only the hand values change.
  bool AquireItem(sItemInfo& first, sItemInfo& second, bool test) override;
  void SetTint(TColor tint) override;

  // Dirty plates and every burnt product: a hand holding one keeps the other hand's item.
  static bool IsSpecial(int code);
  boost::shared_ptr<TAnimatedSprite> GetSprite() const { return mSprite; }

private:
  boost::shared_ptr<TAnimatedSprite> mSprite;
  sBounds mBounds;
};

#endif
