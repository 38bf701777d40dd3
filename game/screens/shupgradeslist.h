#ifndef GASTROVA_SCREENS_SHUPGRADESLIST_H
#define GASTROVA_SCREENS_SHUPGRADESLIST_H

#include <cstdint>
#include <list>
#include <vector>

#include "core/base/vec.h"
#include "level/shupgradeslistbase.h"

class TLevelData;
class TSHButtonsPanel;
class TSHShopButton;
class TSHShopObject;

// One visit to the upgrade shop: the money of this restaurant less what the owned
// upgrades cost, one scene object per upgrade shown owned or not, and a rolling row of
// buttons offering what may be bought now, the newly available ones first. It sells one
// upgrade at a time into the working record; SaveChanges commits them to the player's
// save when the shop leaves for the next level. Made by the shop screen after the shop
// scene and deleted when the visit ends; owns its objects and buttons, borrows the panel,
// which its owner empties right after deleting it. Main thread only.
class TSHUpgradesList : public TSHUpgradesListBase
{
public:
  explicit TSHUpgradesList(TSHButtonsPanel* panel);
  ~TSHUpgradesList() override;

  // Reads the layout, builds the objects and the offer.
  void Init();
  // Every object in id order, then every button in row order.
  void Update(float dt);
  // Lays the row out from the first position, hides what lies past its room and disables
  // what the cash cannot pay.
  void UpdateButtonsList();
  // False disables every offer; true enables again each one the cash pays.
  void SetEnableUpgrades(bool enable) override;
  // Rotate the row by one button; fewer than two buttons stay as they are.
  void RollLeft();
  void RollRight();
  // Buys the upgrade the buttons panel published, when its button is enabled and the cash
  // covers it; clears the panel's hover fields either way.
  void Upgrade();
  // Raises the working record's counters for one upgrade, each within its maximum.
  void UpdateUpgradesParams(int id);
  // Stores the visit's purchases as the current level's record, saves, and makes the level
  // current again.
  void SaveChanges();

  // The one affordability rule of the shop.
  bool Affords(int cost) const { return mCash >= int64_t(cost); }
  // Null where the id has no object.
  TSHShopObject* GetObject(int id) const;
  // The first button of the id in the row; null when none.
  TSHShopButton* FindButton(int id) const;
  // The ids of the row, front first.
  std::vector<int> RowIds() const;

  // Never below 0.
  int64_t mCash;
  bool mHasNewButtons;
  int mMaxButtonsInList;
  TVec2 mFirstButtonPosition;
  TVec2 mButtonOffset;
  // Read and kept; the row rolls a whole step at once.
  float mRollSpeed;
  TSHButtonsPanel* mPanel;
  std::vector<TSHShopObject*> mObjects;
  std::list<TSHShopButton*> mButtons;

private:
  TSHUpgradesList(const TSHUpgradesList&) = delete;
  TSHUpgradesList& operator=(const TSHUpgradesList&) = delete;

  // The steps of the decision table.
  void MakeObjects();
  void Decide();
  void Own(int id);
  void Charge(int id);
  void RemoveObject(int id);
  void Offer(int id, bool isNew, bool frontWhenNew);
  bool IsNew(int TLevelData::*counter) const;
  // An upgrade with one owned value: owned, charged unless the restaurant gave it.
  void Simple(int id, int TLevelData::*counter, int owned);
  // A station and its second level on one counter (chili, jukebox, coffee).
  void Chain(int station, int second, int TLevelData::*counter);
  // A second main station and the speed-up of that side.
  void Side(int doubling, int speedUp, int TLevelData::*counter);
  void Flame(int id, int TLevelData::*flame, int TLevelData::*side);
  void DropUnsold();
  void DropButton(std::list<TSHShopButton*>::iterator it);

  const TLevelData& Previous() const;
  const TLevelData& Opening() const;
  TLevelData& Working();
  int World() const;
};

#endif
