// A level pack through the resource manager: re-read, then every story level of its
// restaurant and the endless level made current by the player record, which reads the
// level parameters and keeps the pack's nodes.
#include "configfuzz.h"
#include "foundation/userdata.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size > 1 << 20) return 0;
  static const char* const kPack = "config/levels/pack1.xml";
  static const char* const kEndless = "config/levels/endless_pack.xml";
  TResourceManager* resources = FuzzResources();
  static TUserData* user = TUserData::Create(nullptr, nullptr);
  FuzzFile(kPack, data, size);
  FuzzFile(kEndless, data, size);
  resources->UnLoadPacks();
  resources->LoadPacks();
  ForgetFuzzFile(kPack);
  ForgetFuzzFile(kEndless);
  user->mGameMode = TUserData::kStory;
  for (unsigned level = 1; level <= 10; ++level) user->SetCurrLevelNum(level);
  user->mGameMode = TUserData::kEndlessMedium;
  user->SetCurrLevelNum(3);
  (void)user->GetLevelTime();
  (void)user->GetLevelGoal();
  return 0;
}
