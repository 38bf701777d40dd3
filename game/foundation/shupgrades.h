#ifndef GASTROVA_FOUNDATION_SHUPGRADES_H
#define GASTROVA_FOUNDATION_SHUPGRADES_H

#include "core/base/str.h"

class TLevelData;

// The upgrade ids and what belongs to each: its shop element, its scene textures, its
// icons, the record counters a purchase raises and whether it is a decoration, one record
// an id. Shared by the shop and the endless offer; the records are constants.
class TSHUpgrades
{
public:
  static constexpr int kUpgVessaSpeedUp = 0;
  static constexpr int kUpgQuenbySpeedUp = 1;
  static constexpr int kUpgCoffeePowerUp = 2;
  static constexpr int kUpgSmoothieDouble = 3;
  static constexpr int kUpgMCTwoPlaces = 4;
  static constexpr int kUpgMLDouble = 5;
  static constexpr int kUpgMLSpeedUp = 6;
  static constexpr int kUpgMRDouble = 7;
  static constexpr int kUpgMRSpeedUp = 8;
  static constexpr int kUpgCounters = 9;
  static constexpr int kUpgJukeBox = 10;
  static constexpr int kUpgInterior01 = 11;
  static constexpr int kUpgChili = 12;
  static constexpr int kUpgCoffee = 13;
  static constexpr int kUpgFloor = 14;
  static constexpr int kUpgWall = 15;
  static constexpr int kUpgSuperFlameLeft = 16;
  static constexpr int kUpgSuperFlameRight = 17;
  static constexpr int kUpgChair = 18;
  static constexpr int kUpgInterior02 = 19;
  static constexpr int kUpgInterior03 = 20;
  static constexpr int kUpgChiliPowerUp = 21;
  static constexpr int kUpgJukeBoxPowerUp = 22;
  // Marks "no upgrade"; never an index.
  static constexpr int kUpgNone = 23;
  static constexpr int kUpgCount = 23;

  // One counter of the level record and the highest value a purchase may leave in it.
  struct TCounter
  {
    int TLevelData::*mField;
    const char* mName;
    int mMax;
  };
  // An id raises at most two counters.
  static constexpr int kMaxCountersPerId = 2;

  // Everything that belongs to one id; "%d" in a texture name is the restaurant number.
  struct TRecord
  {
    // The element of the shop configuration pricing the upgrade.
    const char* mXmlTag;
    // Scene picture not owned; under the pointer, which is also the owned one.
    const char* mBaseTexture;
    const char* mBlinkTexture;
    // Icon of the shop button, the purchase panel and the endless offer; and disabled.
    const char* mIconTexture;
    const char* mIconDisTexture;
    // Raised by a purchase, in raising order.
    const TCounter* mCounters;
    int mCounterCount;
    bool mDecoration;
  };

  // One column of the records, indexed by id 0..22 like an array; empty outside.
  class TTable
  {
  public:
    constexpr explicit TTable(const char* TRecord::*field) : mField(field) {}
    str operator[](int id) const;

  private:
    const char* TRecord::*mField;
  };

  static const TTable msXmlTag;
  static const TTable msBaseTextures;
  static const TTable msBlinkTextures;
  static const TTable msUpgradeTextures;
  static const TTable msIconTextures;
  static const TTable msIconDisTextures;

  static bool IsValid(int id) { return id >= 0 && id < kUpgCount; }
  static bool IsDecoration(int id);

  // A table entry with its "%d" replaced by the restaurant number; unchanged without one.
  // Empty for an id outside 0..22.
  static str TextureName(const TTable* table, int id, int restaurant);

  // The counters a purchase of the id raises, in raising order; returns their count
  // (0 for the chair and for an id outside 0..22).
  static int GetCounters(int id, const TCounter** counters);

  // Raises each counter of the id by one where the result stays within its maximum;
  // true when any counter changed.
  static bool ApplyPurchase(int id, TLevelData& data);

  // True when every counter of the id already stands at its maximum (never for an id
  // without counters).
  static bool IsExhausted(int id, const TLevelData& data);
};

#endif
