/*
 * Scans the offers once, keeping the best so far by rank and then by cost, with no state kept
 * between calls.
 */
#include "shoppingpolicy.h"

#include "foundation/shupgrades.h"

int TShoppingPolicy::Rank(int id)
{
  typedef TSHUpgrades U;
  switch (id)
  {
  case U::kUpgVessaSpeedUp: return 0;
  case U::kUpgQuenbySpeedUp: return 1;
  case U::kUpgMLDouble:
  case U::kUpgMRDouble:
  case U::kUpgSmoothieDouble:
  case U::kUpgMCTwoPlaces: return 2;
  case U::kUpgMLSpeedUp:
  case U::kUpgMRSpeedUp:
  case U::kUpgCoffeePowerUp: return 3;
  case U::kUpgCoffee:
  case U::kUpgJukeBox:
  case U::kUpgJukeBoxPowerUp: return 5;
  // IsValid runs first, so IsDecoration is never asked about an id outside the list.
  default: return U::IsValid(id) && U::IsDecoration(id) ? 4 : kNeverBought;
  }
}

int TShoppingPolicy::Choose(const std::vector<sShopOffer>& offers, int64_t cash)
{
  int best = TSHUpgrades::kUpgNone;
  int bestRank = kNeverBought;
  int bestCost = 0;
  for (const sShopOffer& offer : offers)
  {
    // A negative cost would pass the cash test and win its rank; a cost equal to the cash is
    // accepted.
    if (!offer.enabled || offer.cost < 0 || int64_t(offer.cost) > cash) continue;
    const int rank = Rank(offer.id);
    if (rank >= kNeverBought) continue;
    // Of two rank 4 offers at 450 and 350, the second replaces the first; a full tie keeps the
    // earlier one.
    if (best == TSHUpgrades::kUpgNone || rank < bestRank || (rank == bestRank && offer.cost < bestCost))
    {
      best = offer.id;
      bestRank = rank;
      bestCost = offer.cost;
    }
  }
  return best;
}
