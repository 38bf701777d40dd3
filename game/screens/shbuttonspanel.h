#ifndef GASTROVA_SCREENS_SHBUTTONSPANEL_H
#define GASTROVA_SCREENS_SHBUTTONSPANEL_H

#include <list>

#include <boost/shared_ptr.hpp>

#include "core/ui/window.h"

class TSHShopButton;
class TSprite;

// The factory of buttons panels; its address is TSHButtonsPanel::ClassId().
TWindow* TSHButtonsPanelDynamicCreate();

// The window of the shop's button row (the shop screen's child "shbuttonspanel"): it
// draws the row's sprite root, routes the mouse to the buttons, publishes the upgrade
// under the pointer in its static fields and opens the purchase panel on a click. The
// buttons are the upgrade list's; the panel only lists them. Main thread only.
class TSHButtonsPanel : public TWindow
{
public:
  static const char* const kOpenBuyPanel;

  // The upgrade under the pointer: 23 (none) at start and after ClearParams.
  static int msUpgradeId;
  static str msCost;
  static str msDescription;
  // Kept when the pointer leaves, for the purchase panel.
  static str msLastSelectedDescription;
  static str msUpgImage;

  TSHButtonsPanel();
  ~TSHButtonsPanel() override;

  const char* GetTypeName() const override { return "TSHButtonsPanel"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TWindow::IsKindOf(classId);
  }
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TSHButtonsPanelDynamicCreate); }

  void Init(TWindowStyle& style) override;
  void Draw() override;
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;
  bool OnMouseLeave() override;

  // Everything but the last description back to nothing hovered.
  static void ClearParams();
  // Appends a button that is not null; none of these deletes a button.
  void AddButton(TSHShopButton* button);
  void RemoveButton(TSHShopButton* button);
  void RemoveAllButtons();

  // Null before Init.
  const boost::shared_ptr<TSprite>& GetSpriteRoot() const { return mSpriteRoot; }
  const std::list<TSHShopButton*>& GetButtons() const { return mButtons; }

private:
  static void Publish(const TSHShopButton& button);

  boost::shared_ptr<TSprite> mSpriteRoot;
  std::list<TSHShopButton*> mButtons;
};

#endif
