#ifndef GASTROVA_SCREENS_SHSHOPCONFIG_H
#define GASTROVA_SCREENS_SHSHOPCONFIG_H

#include "core/base/str.h"

class TXmlNode;

// How the shop reads "config/%d/shop.xml" of the current restaurant: the row layout on
// its top element "shop", one child per upgrade named by TSHUpgrades::msXmlTag. A missing
// file or element reads as an element without attributes and is logged once. Main
// thread only.
class TSHShopConfig
{
public:
  static const char* const kFile;
  static const char* const kTop;
  // A cost of this value means the upgrade is not sold in this restaurant.
  static const int kNotSold = 99999;

  // The current restaurant's file name.
  static str Path();
  // The element "shop"; null when the file or element is missing.
  static TXmlNode* Shop();
  // The upgrade's element; null for an id outside 0 to 22 or a missing element.
  static TXmlNode* Upgrade(int id);
  // The price of the element; a missing or negative one reads as 0 (a negative price
  // would pay the player for buying).
  static int Cost(TXmlNode* node);
  // The string-table text of a label with five empty arguments; the label itself when
  // there is no string table.
  static str Text(const str& label);

private:
  TSHShopConfig() = delete;
};

#endif
