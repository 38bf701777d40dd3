/*
 * Starts a named tutorial over the shop's upgrade list, with the frame handling inherited from the
 * panel base.
 */
#include "level/shpaneltutorial.h"

#include "level/tutorial.h"

const char* const TSHPanelTutorial::kHintChild = "hintsh";
const char* const TSHPanelTutorial::kSkipGlobal = "SkipSHTutorial";
TTutorialPanel* TSHPanelTutorial::msSkipOwner = nullptr;

TWindow* TSHPanelTutorialDynamicCreate()
{
  return new TSHPanelTutorial;
}

TSHPanelTutorial::TSHPanelTutorial() : TTutorialPanel(kHintChild, kSkipGlobal, &msSkipOwner) {}

void TSHPanelTutorial::SetupShopTutorial(const str& name, TSHUpgradesListBase* list)
{
  TTutorial* tutorial = Prepare(name);
  if (!tutorial) return;
  // A tutorial here works on the list alone, so the level is cleared and both targets are set
  // before Launch.
  tutorial->SetLevel(nullptr);
  tutorial->SetUpgradesList(list);
  Launch(tutorial);
}
