// The tutorial file through every tutorial of a hint window's collection, each run over a
// level of the first restaurant step by step with its frames read as the hint window
// reads them.
#include "gamefuzz.h"
#include "level/tutorial.h"
#include "level/tutorialcollection.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size < 1 || size > 1 << 20) return 0;
  gamefuzz::Platform();
  gamefuzz::MakeCurrent(1 + data[0] % 10);
  gamefuzz::UseConfig(TTutorial::kTutorialXml, data + 1, size - 1);
  TGVLevel* level = new TGVLevel;
  {
    TTutorialCollection tutorials;
    for (const char* name : TTutorialCollection::kNames)
    {
      TTutorial* tutorial = tutorials.GetTutorial(name);
      if (!tutorial) continue;
      tutorial->SetLevel(level);
      tutorial->OnStart();
      for (int step = 0; step < 12; ++step)
      {
        if (tutorial->FrameChanged()) tutorial->DataRetrieved();
        (void)tutorial->GetFrameText();
        (void)tutorial->GetX();
        (void)tutorial->GetY();
        (void)tutorial->GetArrows();
        gamefuzz::Play(level, 1);
      }
      tutorial->OnEnd();
    }
  }
  delete level;
  TSpriteHolder::GetInstance()->RemoveChildren();
  return 0;
}
