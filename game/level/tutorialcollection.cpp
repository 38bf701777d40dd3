/*
 * Makes one object for each name up front and hands them out by name. The index of a name in
 * kNames is also the index of its object in mTutorials, so both must keep the same order. The
 * objects are reused: asking for a name again runs Init on the same object and returns it.
 */
#include "level/tutorialcollection.h"

#include "core/io/xmlnode.h"
#include "foundation/configreader.h"
#include "foundation/resourcemanager.h"
#include "level/tutorial.h"
#include "level/tutorial_blender.h"
#include "level/tutorial_dessert.h"
#include "level/tutorial_flameleft.h"
#include "level/tutorial_flameright.h"
#include "level/tutorial_flames.h"
#include "level/tutorial_general.h"
#include "level/tutorial_shop.h"
#include "level/tutorial_yoghurt.h"
#include "mac/debug.h"

const char* const TTutorialCollection::kNames[kCount] = {
  "general", "yoghurt", "blender", "shop", "super_flame_both", "super_flame_left", "super_flame_right", "dessert",
};

TTutorialCollection::TTutorialCollection()
{
  mTutorials[0].reset(new TTutorial_General);
  mTutorials[1].reset(new TTutorial_Yoghurt);
  mTutorials[2].reset(new TTutorial_Blender);
  mTutorials[3].reset(new TTutorial_Shop);
  mTutorials[4].reset(new TTutorial_Flames);
  mTutorials[5].reset(new TTutorial_FlameLeft);
  mTutorials[6].reset(new TTutorial_FlameRight);
  mTutorials[7].reset(new TTutorial_Dessert);
}

// Defined here, where TTutorial is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
TTutorialCollection::~TTutorialCollection() {}

TTutorial* TTutorialCollection::GetTutorial(const str& name)
{
  int index = -1;
  // For "shop" the loop leaves index 3, the slot the constructor filled with TTutorial_Shop.
  for (int i = 0; i < kCount; ++i)
    if (name == kNames[i]) index = i;
  if (index < 0)
  {
    WriteDbg("Tutorials: there is no tutorial named \"%s\"", name.c_str());
    return nullptr;
  }
  TResourceManager* resources = TResourceManager::GetInstance();
  TXmlNode* file = resources ? resources->GetXml(TTutorial::kTutorialXml) : nullptr;
  TXmlNode* tutorials = TConfigReader::OptionalChild(file, "tutorials");
  TXmlNode* element = TConfigReader::OptionalChild(tutorials, name.c_str());
  if (!element) WriteDbg("Tutorials: %s has no element \"%s\"", TTutorial::kTutorialXml, name.c_str());
  TTutorial* tutorial = mTutorials[index].get();
  // Runs with a null element too, so a caller must check GetElement itself, as
  // TTutorialPanel::Prepare does.
  tutorial->Init(element);
  return tutorial;
}
