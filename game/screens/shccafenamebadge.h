#ifndef GASTROVA_SCREENS_SHCCAFENAMEBADGE_H
#define GASTROVA_SCREENS_SHCCAFENAMEBADGE_H

#include "screens/shshopobject.h"

class TSpriteText;

// A decoration with the restaurant's name on it (restaurant 5's first decoration,
// restaurant 2's third): the base object's picture plus a text badge from the string
// table, shown while the upgrade is previewed or owned. Owned by the upgrade list. Main
// thread only.
class TSHCCafeNameBadge : public TSHShopObject
{
public:
  static const char* const kFont;
  static constexpr unsigned kBoxWidth = 100;
  static constexpr unsigned kBoxHeight = 50;
  static constexpr unsigned kLineHeight = 20;

  explicit TSHCCafeNameBadge(int id);
  ~TSHCCafeNameBadge() override;

  // The text's visibility is set on every call, also for the state it already has.
  void SetState(int state) override;
  void Init() override;

  const boost::shared_ptr<TSpriteText>& GetText() const { return mText; }

  // Empty until Init.
  boost::shared_ptr<TSpriteText> mText;
};

#endif
