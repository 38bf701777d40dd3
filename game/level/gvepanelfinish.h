#ifndef GASTROVA_LEVEL_GVEPANELFINISH_H
#define GASTROVA_LEVEL_GVEPANELFINISH_H

#include "level/gvpanel.h"

// The factory of the panel; its address is TGVEPanelFinish::ClassId().
TWindow* TGVEPanelFinishDynamicCreate();

// The panel at the end of an endless game, with three choices: play again, the main menu
// or the hiscores. Its buttons first set the choice ("SetEndlessFinishlResult"), then
// hide it ("HideEndlessFailPanel"); both globals live as long as the panel.
class TGVEPanelFinish : public TGVPanel
{
public:
  enum EResult
  {
    kPlayAgain = 0,
    kMainMenu = 1,
    kHiscores = 2,
  };

  TGVEPanelFinish();
  ~TGVEPanelFinish() override;

  const char* GetTypeName() const override { return "TGVEPanelFinish"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TGVPanel::IsKindOf(classId);
  }
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TGVEPanelFinishDynamicCreate); }

  // Any value other than kMainMenu and kHiscores plays again.
  void SetResult(int result) { mResult = result; }
  int GetResult() const { return mResult; }

protected:
  // Stores the level data before the choice is carried out.
  void Leave() override;

private:
  int mResult;
  TScriptBinder<TGVEPanelFinish> mOwnBinder;
};

#endif
