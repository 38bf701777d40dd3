#ifndef GASTROVA_RESTAURANT_GVITEMPLACE_H
#define GASTROVA_RESTAURANT_GVITEMPLACE_H

#include "level/gvroomcontract.h"

class TGVItem;

// A spot on the centre table where the chef puts each finished centre product until the
// waitress takes it: it holds and shows what its item graphic holds, and accepts what the
// graphic accepts. Station 101, or 201 and 202 with the two-places upgrade, placed by
// "item_place" + id of "config/%d/o_main_center.xml". Owned by the level's scene list (or
// the shop scene); owns its item graphic. Main thread only.
class TGVItemPlace : public TGVStation
{
public:
  static const char* const kConfigFile;

  explicit TGVItemPlace(int stationId);
  ~TGVItemPlace() override;

  int GetObjectID() const override { return kObjItemPlace; }
  void Init() override;
  bool HitTest(const TPoint& point, const TDrawSpec& spec) override;
  // The item graphic one above, the pointer markers from two above.
  void SetLayer(int layer) override;
  bool SetItem(sItemInfo item) override;
  sItemInfo GetItem() override;
  void SetPosition(const TVec2& position) override;
  // The waitress takes the product through GetItem: the place itself never acts.
  bool AquireItem(sItemInfo& first, sItemInfo& second, bool test) override;
  void SetTint(TColor tint) override;
  // The product moves to the replacement.
  void TransferState(TGVStation* replacement) override;

  int GetStationId() const { return mStationId; }
  TGVItem* GetItemGraphic() const { return mItemGraphic; }

private:
  TGVItem* mItemGraphic;
  int mStationId;
  sBounds mBounds;
};

#endif
