/*
 * Holds what an audience shares: the applause strength, the hat budget and the number of hats in
 * the air. The members live in their own storage and are reached through ForEach, while the hat
 * methods keep one budget across all of them. Init reads the strengths and seats the members for
 * the current level's size band. The applause, sound and AddHat calls do nothing outside world 5.
 */
#include "restaurant/gvfxcrowd.h"

#include <algorithm>

#include "core/app/platform.h"
#include "core/io/xmlnode.h"
#include "foundation/userdata.h"
#include "level/gvsound.h"
#include "restaurant/gvfxhumanofcrowd.h"
#include "restaurant/gvobjectconfig.h"
#include "restaurant/storage.h"

const char* const TGVFXCrowd::kConfigFile = "config/5/crowd.xml";
const char* const TGVFXCrowd::kSoundPattern = "audio/sfx/game/applause%d%d.ogg";

TGVFXCrowd* TGVFXCrowd::mCrowd = nullptr;

void TGVFXCrowd::Create()
{
  if (mCrowd)
  {
    // The earlier crowd's members would otherwise stand beside the new ones.
    TStorage<TGVFXHumanOfCrowd, 0>::DestroyAll();
    delete mCrowd;
    mCrowd = nullptr;
  }
  mCrowd = new TGVFXCrowd;
  // mCrowd is set before Init runs, so a GetInstance call made during Init returns this crowd
  // instead of creating another.
  mCrowd->Init();
}

TGVFXCrowd* TGVFXCrowd::GetInstance()
{
  if (!mCrowd && InStudio()) Create();
  return mCrowd;
}

void TGVFXCrowd::Destroy()
{
  delete mCrowd;
  mCrowd = nullptr;
}

TGVFXCrowd::TGVFXCrowd()
  : mHatMinX(0.0f), mHatMaxX(0.0f), mGoal(0.0f), mExpert(0.0f), mStrength(0.0f), mHatBudget(0), mHatsInAir(0)
{
  std::fill(mCombo, mCombo + kMaxCombo + 1, 0.0f);
  if (TPlatform* platform = TPlatform::GetInstance()) mRandom.Seed(platform->Rand());
}

TGVFXCrowd::~TGVFXCrowd() {}

bool TGVFXCrowd::InStudio()
{
  TUserData* user = TUserData::GetInstance();
  return user && user->mWorld == 5;
}

// Levels up to 4 give 1, 5 to 8 give 2 and 9 onwards 3. Init uses the band less one as an index,
// so the result has to stay within 1 to 3.
int TGVFXCrowd::LevelBand()
{
  TUserData* user = TUserData::GetInstance();
  const unsigned level = user ? user->mLevelInWorld : 1;
  if (level >= 9) return 3;
  if (level >= 5) return 2;
  return 1;
}

int TGVFXCrowd::ComboBand(int count)
{
  if (count >= 6) return 3;
  if (count >= 4) return 2;
  return 1;
}

void TGVFXCrowd::Init()
{
  const str file(kConfigFile);
  TXmlNode* crowd = TGVObjectConfig::Element(file, "crowd");
  for (int n = 2; n <= kMaxCombo; ++n)
    mCombo[n] = TGVObjectConfig::Float(crowd, str::getFormatted("combo%d", n).c_str());
  mGoal = TGVObjectConfig::Float(crowd, "goal");
  mExpert = TGVObjectConfig::Float(crowd, "expert");

  static const char* const kSizes[] = {"small", "medium", "large"};
  TXmlNode* size = TGVObjectConfig::Child(crowd, file, kSizes[LevelBand() - 1]);
  mHatMinX = TGVObjectConfig::Float(size, "hat_min_x");
  mHatMaxX = TGVObjectConfig::Float(size, "hat_max_x");
  if (!size) return;
  size->ResetChildren();
  str name;
  TXmlNode* seat = nullptr;
  while (size->GetNextChild(&name, &seat))
    new TGVFXHumanOfCrowd(TVec2(TGVObjectConfig::Float(seat, "x"), TGVObjectConfig::Float(seat, "y")),
                          TGVObjectConfig::Int(seat, "type"));
}

float TGVFXCrowd::GetComboStrength(int count) const
{
  if (count < 2) return 0.0f;
  // Counts above kMaxCombo share the last entry.
  return mCombo[std::min(count, int(kMaxCombo))];
}

void TGVFXCrowd::StartApplause(float strength)
{
  // Set before the members are told, so a probability asked for during the walk already uses the
  // new strength.
  mStrength = strength;
  TStorage<TGVFXHumanOfCrowd, 0>::ForEach(&TGVFXHumanOfCrowd::StartApplause);
}

void TGVFXCrowd::StartComboApplause(int count)
{
  if (!InStudio()) return;
  StartApplause(GetComboStrength(count));
}

void TGVFXCrowd::StartGoalApplause()
{
  if (!InStudio()) return;
  StartApplause(mGoal);
}

void TGVFXCrowd::StartExpertApplause()
{
  if (!InStudio()) return;
  StartApplause(mExpert);
}

void TGVFXCrowd::ComboSound(int count)
{
  if (!InStudio()) return;
  // Level 6 with a combo of 4 is band 2 twice and plays applause22.ogg.
  TGVSound::Play(str::getFormatted(kSoundPattern, LevelBand(), ComboBand(count)));
}

void TGVFXCrowd::GoalSound()
{
  if (!InStudio()) return;
  TGVSound::Play(str::getFormatted(kSoundPattern, LevelBand(), 3));
}

void TGVFXCrowd::AddHat(int count)
{
  if (!InStudio()) return;
  // Replaces whatever was left of an earlier budget; the count of hats in the air carries over.
  mHatBudget = count;
  while (mHatBudget > 0)
  {
    const int before = mHatBudget;
    TStorage<TGVFXHumanOfCrowd, 0>::ForEach(&TGVFXHumanOfCrowd::SpawnHat);
    // A pass that spends nothing ends the loop, which would otherwise run forever. The unspent
    // budget stays, so HatSpawnNeed can turn true again once hats have landed.
    if (mHatBudget == before) break;
  }
}

float TGVFXCrowd::ApplauseProbability(float x) const
{
  // A strength of 0.5 gives 0.55 within the hat range and 0.35 outside it; a strength of 1 gives
  // 1.1, so the result can pass 1.
  return mStrength * (x >= mHatMinX && x <= mHatMaxX ? 1.1f : 0.7f);
}

bool TGVFXCrowd::HatSpawnNeed() const
{
  return mHatBudget > 0 && mHatsInAir <= kMaxHatsInAir;
}

void TGVFXCrowd::HatSpawned()
{
  --mHatBudget;
  ++mHatsInAir;
}

void TGVFXCrowd::HatFallenDown()
{
  if (mHatsInAir > 0) --mHatsInAir;
}

int TGVFXCrowd::AdjustSide(float x, int side)
{
  // On or left of the lower bound the draw gives 0 or 1, on or right of the upper one -1 or 0: a
  // draw of 0.7 gives 1 on the left and 0 on the right. In between, the caller's side stands.
  if (x <= mHatMinX) return int(2.0 * mRandom.RandDouble());
  if (x >= mHatMaxX) return int(2.0 * mRandom.RandDouble()) - 1;
  return side;
}
