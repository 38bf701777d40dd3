#ifndef GASTROVA_TESTS_LEVEL_STANDINITEM_H
#define GASTROVA_TESTS_LEVEL_STANDINITEM_H

// The item graphic's acceptance rules, for the customer tests of builds without the
// restaurant library; with it the fixture installs the real one.

#include <memory>

#include "level/gvroomcontract.h"

namespace leveltest {

class TStandInItem : public TGVItemBase
{
public:
  bool SetItem(sItemInfo item) override
  {
    const int held = mItem.code;
    if (item.code == 0 || (held == 0 && TGVItemCodes::IsSimple(item.code)))
    {
      mItem = item;
      return true;
    }
    if ((held >= 1 && held <= 100) || item.code <= 100) return false;
    item.code = TGVItemCodes::WithPlate(item.code);
    mItem = item;
    return true;
  }
  void SetAlpha(float alpha) override { mAlpha = alpha; }
  void SetScale(float scale) override { mScale = scale; }
  void SetVisible(bool) override {}
  float mAlpha = 1.0f;
  float mScale = 1.0f;
};

class TStandInContract : public TGVRoomContract
{
public:
  TGVItemBase* CreateItem() override { return new TStandInItem; }
};

// Installs the stand-in when the restaurant library is not built.
inline void InstallItemStandIn()
{
#ifndef GASTROVA_HAVE_RESTAURANTS
  TGVRoomContract::Install(std::unique_ptr<TGVRoomContract>(new TStandInContract));
#endif
}

}  // namespace leveltest

#endif
