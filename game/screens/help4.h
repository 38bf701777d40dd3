#ifndef GASTROVA_SCREENS_HELP4_H
#define GASTROVA_SCREENS_HELP4_H

#include <boost/shared_ptr.hpp>

#include "core/base/color.h"
#include "core/ui/window.h"

class TAnimatedSprite;

// The factory of customer help pages; its address is THelp4::ClassId().
TWindow* THelp4DynamicCreate();

// The help page of the ten customer kinds: each kind stands and animates where the
// page's style puts it ("customer%dx", "customer%dy"), with an overlay in its kind's
// colour that follows its frames. The page's texts are the script's children; the
// customers are drawn above them. Owns its twenty sprites. Main thread only.
class THelp4 : public TWindow
{
public:
  static const int kKinds = 10;
  // One colour per customer kind, kind 1 first.
  static const TColor mColors[kKinds];

  THelp4();
  ~THelp4() override;

  const char* GetTypeName() const override { return "THelp4"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TWindow::IsKindOf(classId);
  }
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&THelp4DynamicCreate); }

  void Init(TWindowStyle& style) override;
  void PostChildrenInit(TWindowStyle& style) override;
  void PostDraw() override;
  // Every pass: the game timers, each overlay on its customer's frame, a redraw.
  bool OnTaskAnimate() override;

  // Kind 1 to 10; empty before PostChildrenInit.
  boost::shared_ptr<TAnimatedSprite> GetCustomer(int kind) const;
  boost::shared_ptr<TAnimatedSprite> GetOverlay(int kind) const;

  // "customers/0%d/..." for kinds 1 to 9, "customers/10/..." for kind 10.
  static str TextureName(int kind, bool mask);

private:
  boost::shared_ptr<TAnimatedSprite> mCustomers[kKinds];
  boost::shared_ptr<TAnimatedSprite> mOverlays[kKinds];
};

#endif
