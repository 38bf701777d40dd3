#ifndef GASTROVA_SCREENS_SHPANELBUY_H
#define GASTROVA_SCREENS_SHPANELBUY_H

#include "core/ui/window.h"
#include "foundation/scriptbinder.h"

class TBezierFunctionUnion;

// The factory of purchase panels; its address is TSHPanelBuy::ClassId().
TWindow* TSHPanelBuyDynamicCreate();

// The shop's purchase panel ("scripts/sh_panel_buy.lua"): shows the icon, description
// and price of the upgrade the buttons panel published, slides its child "panel" in along
// the style's "enter_curve" and out along "exit_curve", then closes its modal. It never
// buys: the script's button calls Upgrade. Binds HideBuyPanel while it lives. Without an
// enter curve the panel stays where the script put it; without an exit curve it closes
// at once. Main thread only.
class TSHPanelBuy : public TWindow
{
public:
  static const char* const kClose;

  TSHPanelBuy();
  ~TSHPanelBuy() override;

  const char* GetTypeName() const override { return "TSHPanelBuy"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TWindow::IsKindOf(classId);
  }
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TSHPanelBuyDynamicCreate); }

  void Init(TWindowStyle& style) override;
  // Fills the children; the style's fitting is not applied to this window.
  void PostChildrenInit(TWindowStyle& style) override;
  // Steps the running curve on the panel timer.
  bool OnTaskAnimate() override;

  // HideBuyPanel: starts the exit.
  void Hide();

  // Null while no curve runs.
  TBezierFunctionUnion* GetRunning() const { return mRunning; }
  bool IsExiting() const { return mRunning && mRunning == mExit; }

private:
  void Start(TBezierFunctionUnion* curve);
  void Close();

  TBezierFunctionUnion* mRunning;
  TBezierFunctionUnion* mEnter;
  TBezierFunctionUnion* mExit;
  bool mClosing;
  TScriptBinder<TSHPanelBuy> mBinder;
};

#endif
