/*
 * Starts a named tutorial through the base class, which supplies the lookup and the launch.
 */
#include "level/gvpaneltutorial.h"

#include "level/tutorial.h"

const char* const TGVPanelTutorial::kHintChild = "hint";
const char* const TGVPanelTutorial::kSkipGlobal = "SkipTutorial";
TTutorialPanel* TGVPanelTutorial::msSkipOwner = nullptr;

TWindow* TGVPanelTutorialDynamicCreate()
{
  return new TGVPanelTutorial;
}

TGVPanelTutorial::TGVPanelTutorial() : TTutorialPanel(kHintChild, kSkipGlobal, &msSkipOwner) {}

void TGVPanelTutorial::Setup(const str& name, TGVLevel* level)
{
  TTutorial* tutorial = Prepare(name);
  if (!tutorial) return;
  // Set before Launch, so the tutorial has its level when it starts; a level tutorial gets no
  // upgrades list.
  tutorial->SetLevel(level);
  tutorial->SetUpgradesList(nullptr);
  Launch(tutorial);
}
