#ifndef GASTROVA_LEVEL_SHUPGRADESLISTBASE_H
#define GASTROVA_LEVEL_SHUPGRADESLISTBASE_H

// What the shop tutorial drives of the shop's upgrade list. The shop's list derives from
// it, so level play, which holds the tutorials, never links the shop. Owned by the shop
// screen; the tutorial only borrows it while it runs. Main thread only.
class TSHUpgradesListBase
{
public:
  virtual ~TSHUpgradesListBase() {}

  // False disables every offer; true enables again each offer the cash pays for.
  virtual void SetEnableUpgrades(bool enable) = 0;

  // Set by the first purchase of the visit.
  bool mPurchased = false;
};

#endif
