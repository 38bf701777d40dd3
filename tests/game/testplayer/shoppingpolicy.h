#ifndef GASTROVA_TESTS_GAME_TESTPLAYER_SHOPPINGPOLICY_H
#define GASTROVA_TESTS_GAME_TESTPLAYER_SHOPPINGPOLICY_H

#include <cstdint>
#include <vector>

// One button of the shop's row as the player sees it: what it sells, its price, and
// whether it can be pressed.
struct sShopOffer
{
  int id;
  int cost;
  bool enabled;
};

// The test player's fixed way of spending the shop's cash between story levels: what
// helps the service most first (the waitress's speed, then the chef's, then second
// stations, then faster stations), then decor, then the coffee and jukebox it knows how
// to use; the cheapest of a kind before the dearer. It never buys what the cash does
// not cover, a disabled offer, or what it would not use (chili, the super flames).
class TShoppingPolicy
{
public:
  // Offers of a rank above this are never bought.
  static const int kNeverBought = 6;

  // Lower ranks are bought first; kNeverBought for an upgrade the player never uses.
  static int Rank(int id);
  // The offer to buy next with cash; TSHUpgrades::kUpgNone when none should be bought.
  static int Choose(const std::vector<sShopOffer>& offers, int64_t cash);
};

#endif
