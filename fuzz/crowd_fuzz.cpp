// The studio's crowd file through a level of the studio, played a while with the crowd
// cheering at every combo size.
#include "gamefuzz.h"
#include "restaurant/gvfxcrowd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size < 1 || size > 1 << 20) return 0;
  gamefuzz::Platform();
  gamefuzz::MakeCurrent(41 + data[0] % 10);
  gamefuzz::UseConfig("config/5/crowd.xml", data + 1, size - 1);
  TGVLevel* level = new TGVLevel;
  gamefuzz::Play(level, 5);
  if (TGVFXCrowd* crowd = TGVFXCrowd::Current())
  {
    for (int combo = 0; combo <= TGVFXCrowd::kMaxCombo + 1; ++combo)
    {
      crowd->StartComboApplause(combo);
      (void)crowd->GetComboStrength(combo);
    }
    crowd->StartGoalApplause();
    crowd->StartExpertApplause();
    crowd->AddHat(TGVFXCrowd::kMaxHatsInAir + 1);
    for (float x = -100; x <= 900; x += 100) (void)crowd->AdjustSide(x, int(x) % 2);
  }
  gamefuzz::Play(level, 20);
  delete level;
  TSpriteHolder::GetInstance()->RemoveChildren();
  return 0;
}
