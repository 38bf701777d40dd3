#ifndef GASTROVA_RESTAURANT_GVITEMST_H
#define GASTROVA_RESTAURANT_GVITEMST_H

#include <boost/shared_ptr.hpp>

#include "level/gvroomcontract.h"

class TSprite;

// A dispenser that never runs out: it offers the same item from construction to
// destruction (snack bottoms, dessert, raw ingredients, fruit, sauce). The two
// centre-product dispensers (codes 10 and 11) take no part in hand-overs: a visit orders
// one product from the objects linked to them, which the level makes the chef. Owned by
// the level's scene list (or the shop scene). Main thread only.
class TGVItemSt : public TGVStation
{
public:
  // Where a kind of dispenser reads its placement, by the code it offers.
  struct sKind
  {
    int code;
    const char* file;
    // The element's parent in the file, or null when the element is the file's top.
    const char* parent;
    // Suffixed with the station id when there is a parent.
    const char* element;
    // A child of the parent (or of the element at the top).
    const char* bounds;
    const char* texture;
  };
  static const sKind kKinds[];
  static const int kKindCount;
  // Null for a code without a dispenser.
  static const sKind* FindKind(int code);

  // stationId is 0 for the snack-bottom and dessert dispensers, which exist once.
  TGVItemSt(int stationId, int code);
  ~TGVItemSt() override;

  int GetObjectID() const override { return kObjItemSt; }
  void Init() override;
  bool HitTest(const TPoint& point, const TDrawSpec& spec) override;
  void SetLayer(int layer) override;
  // Orders the offered item from every linked object; true when all of them took it. The
  // offered item itself never changes.
  bool SetItem(sItemInfo item) override;
  void SetPosition(const TVec2& position) override;
  // False for an ordinary dispenser, so the waitress takes GetItem. A centre-product
  // dispenser returns true and, unless testing, orders; the hands stay as they are.
  bool AquireItem(sItemInfo& first, sItemInfo& second, bool test) override;
  void SetTint(TColor tint) override;

  bool IsCentreProduct() const;
  int GetStationId() const { return mStationId; }
  // Null for a code without a dispenser.
  boost::shared_ptr<TSprite> GetSprite() const { return mSprite; }

private:
  int mStationId;
  boost::shared_ptr<TSprite> mSprite;
  sBounds mBounds;
};

#endif
