/*
 * Finds the shop's elements through TGVObjectConfig: Upgrade goes through Shop to the child named
 * in the tag table, and the node it returns, null included, can be passed on to Cost.
 */
#include "screens/shshopconfig.h"

#include "core/app/platform.h"
#include "core/io/stringtable.h"
#include "foundation/shupgrades.h"
#include "mac/debug.h"
#include "restaurant/gvobjectconfig.h"

const char* const TSHShopConfig::kFile = "config/%d/shop.xml";
const char* const TSHShopConfig::kTop = "shop";

str TSHShopConfig::Path()
{
  return TGVObjectConfig::WorldPath(kFile);
}

TXmlNode* TSHShopConfig::Shop()
{
  return TGVObjectConfig::Element(Path(), kTop);
}

TXmlNode* TSHShopConfig::Upgrade(int id)
{
  // Checked first because the id indexes msXmlTag directly.
  if (!TSHUpgrades::IsValid(id)) return nullptr;
  return TGVObjectConfig::Child(Shop(), Path(), TSHUpgrades::msXmlTag[id]);
}

int TSHShopConfig::Cost(TXmlNode* node)
{
  const int cost = TGVObjectConfig::Int(node, "cost");
  // A cost of 0 passes silently, while -50 is logged and becomes 0.
  if (cost >= 0) return cost;
  WriteDbg("Shop: a price of %d in %s reads as 0", cost, Path().c_str());
  return 0;
}

str TSHShopConfig::Text(const str& label)
{
  TPlatform* platform = TPlatform::GetInstance();
  TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  if (!strings) return label;
  return strings->GetString(label, "", "", "", "", "");
}
