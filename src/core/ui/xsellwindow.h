#ifndef QUILLON_CORE_XSELLWINDOW_H
#define QUILLON_CORE_XSELLWINDOW_H

#include "core/base/str.h"
#include "core/ui/window.h"


// The factory of cross-sell windows; its address is TXSellWindow::ClassId().
TWindow* TXSellWindowDynamicCreate();

// The more-games page: the children that its dialog script made get their texts and web
// addresses from "xsell/xsell.xml" when the script calls SetupXSell; LaunchGameLink opens
// a link in the browser. Both are script globals bound to the newest such window.
class TXSellWindow : public TWindow
{
public:
  // Game links are 1 to 7; 0 is the maker's site.
  static const int kGameCount = 7;
  static const char* const kDataFile;

  TXSellWindow();
  ~TXSellWindow() override;

  const char* GetTypeName() const override { return "TXSellWindow"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TWindow::IsKindOf(classId);
  }

  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TXSellWindowDynamicCreate); }

  void SetupXSell();
  // Only absolute http and https addresses reach the browser; an empty link or a number
  // outside 0 to 7 does nothing.
  void LaunchGameLink(int n);

  // Link n (0 the site), empty outside 0 to 7.
  str GetLink(int n) const;
  static bool IsWebAddress(const str& url);

protected:
  virtual void OpenBrowser(const str& url);

private:
  void Hide(const str& name);
  void CentreOnCorner(const str& name);

  str mGameLinks[kGameCount];
  str mSiteLink;
};

#endif
