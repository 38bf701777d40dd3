#ifndef GASTROVA_LEVEL_GVITEMCODES_H
#define GASTROVA_LEVEL_GVITEMCODES_H

#include "core/base/str.h"

// The item value that level objects hand to each other, passed and returned by value.
// All three fields zero is the empty item.
struct sItemInfo
{
  // 0 none, 1 chili, 2 double chili: the level of the chili station that added it.
  int spice;
  // Set by the cooking station that handed it out; delivering it pays a bonus.
  bool goodCooking;
  // See TGVItemCodes; 0 is no item.
  int code;

  bool IsEmpty() const { return spice == 0 && !goodCooking && code == 0; }
  static sItemInfo Empty() { return sItemInfo{0, false, 0}; }
  static sItemInfo Make(int code, int spice = 0, bool goodCooking = false) { return sItemInfo{spice, goodCooking, code}; }
};

// The item codes of level play: one int names a simple item or a whole dish, a plate
// plus up to three components, each in its own decimal place.
class TGVItemCodes
{
public:
  enum eItemCode
  {
    kItemNone = 0,
    // Offered by a seat while its customer waits to pay; never held in a hand.
    kItemPayment = 1,
    kItemDirtyPlate = 2,
    kItemSnackBottom = 3,
    kItemSnackTop1 = 4,
    kItemSnackTop2 = 5,
    kItemCoffee = 6,
    kItemSmoothie1 = 7,
    kItemSmoothie2 = 8,
    kItemDessert = 9,
    kItemCentre1 = 10,
    kItemCentre2 = 11,
    kItemLeftRaw1 = 12,
    kItemLeftRaw2 = 13,
    kItemLeftRaw3 = 14,
    kItemRightRaw1 = 15,
    kItemRightRaw2 = 16,
    kItemRightRaw3 = 17,
    kItemLeftBurnt1 = 18,
    kItemLeftBurnt2 = 19,
    kItemLeftBurnt3 = 20,
    kItemRightBurnt1 = 21,
    kItemRightBurnt2 = 22,
    kItemRightBurnt3 = 23,
    kItemFruit1 = 24,
    kItemFruit2 = 25,
    kItemLastSimple = 99,
    kItemPlate = 100,
    kItemLeft1 = 1000,
    kItemLeft2 = 2000,
    kItemLeft3 = 5000,
    kItemRight1 = 10000,
    kItemRight2 = 20000,
    kItemRight3 = 50000,
    kItemSauce1 = 100000,
    kItemSauce2 = 200000,
  };

  // The places of a composed code, read from the top as the item graphic shows them.
  struct sDish
  {
    int sauce;
    int right;
    int left;
    // What is left below the thousands place: 100 for a dish with its plate.
    int plate;
  };

  static bool IsSimple(int code) { return code >= kItemDirtyPlate && code <= kItemLastSimple; }
  // A plate with or without components: every code of 100 and above.
  static bool IsDish(int code) { return code >= kItemPlate; }
  static sDish Decode(int code);
  // A composed code with nothing below the thousands place gets its plate.
  static int WithPlate(int code);
  // The texture of a simple item, the plate or one component (1000, 10000, 100000 ...) in
  // restaurant world (1 to 5); empty for the payment and for codes without a picture.
  static str TextureName(int code, int world);
};

#endif
