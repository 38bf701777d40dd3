/*
 * Keeps one player's progress and moves it between the preference store, the level records and the
 * game. Load fills mLevels and then calls SetCurrLevelNum, which copies the current record into
 * mWorkData and finds that level's XML nodes. Story play works on mWorkData until UpdateLevelData
 * copies it back, updates medals and the total, and saves; endless play uses mEndlessData and
 * leaves the story records alone. The constructor also binds a set of getters and commands for
 * scripts.
 */
#include "foundation/userdata.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "core/io/prefs.h"
#include "core/io/xmlnode.h"
#include "foundation/metrics.h"
#include "foundation/resourcemanager.h"
#include "mac/debug.h"
#include "mac/hbhiscores.h"

TUserData* TUserData::mInstance = nullptr;

namespace {

const char* const kCurLevelKey = "curlevel";
const char* const kHighLevelKey = "highlevel";
const char* const kFlamesTutorialKey = "flamestutorialshowed";
const char* const kIntroFile = "config/levels/intro.xml";
const char* const kPathFile = "config/levels/path.xml";
const char* const kEndlessPack = "config/levels/endless_pack.xml";
// The best endless score keys by restaurant, after the difficulty digit.
const char* const kEndlessWords[TUserData::kWorldCount] = {"endlessvessa", "endlessquenby", "endlessitalian",
                                                           "endlessjapan", "endlessvessatv"};

// Field indices in the order Save writes a level record: the customer counts, then the
// upgrades, then counters, the two scores and the expert flag.
const int kSaveFirst[] = {42, 43, 41};
const int kSaveLast[] = {36, 37, 38, 40};

str LevelKey(unsigned level, const char* key)
{
  return str::getFormatted("%u%s", level, key);
}

str Number(long long value)
{
  return str::getFormatted("%lld", value);
}

TXmlNode* ConfigXml(const char* path)
{
  TResourceManager* resources = TResourceManager::GetInstance();
  return resources ? resources->GetXml(path) : nullptr;
}

// Passes a null node on as null, so a chain of lookups such as document, levels, level needs one
// check at its end.
TXmlNode* ChildOf(TXmlNode* node, const str& name)
{
  return node ? node->GetChild(name.c_str()) : nullptr;
}

// An integer attribute, 0 when missing, clamped to int instead of overflowing.
int IntAttribute(TXmlNode* node, const char* name)
{
  str text = node->GetAttribute(name);
  // Reading stops at the first character that is not part of the number: "12abc" gives 12 and an
  // empty text 0.
  long long value = std::strtoll(text.c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

float FloatAttribute(TXmlNode* node, const char* name)
{
  float value = node->GetAttribute(name).to_float();
  if (std::isfinite(value)) return value;
  WriteDbg("Level pack: %s=\"%s\" is not a number; read as 0", name, node->GetAttribute(name).c_str());
  return 0.0f;
}

// Writes a run of values and saves once, with the last one: the store rewrites its whole
// file on every saving write.
class TBatchWriter
{
public:
  TBatchWriter(TPrefs* prefs, int player) : mPrefs(prefs), mPlayer(player) {}
  // The last pending value goes out here with save on; a writer that was never given a value
  // writes nothing.
  ~TBatchWriter() { Flush(); }

  void Set(const str& key, int value)
  {
    // Holds each value back until the next arrives, as only then is it known not to be the last:
    // of three values, two are written here without saving and the third by the destructor.
    Flush(false);
    mKey = key;
    mValue = value;
    mPending = true;
  }

private:
  void Flush(bool save = true)
  {
    if (mPending) mPrefs->SetInt(mKey, mValue, mPlayer, save);
    mPending = false;
  }

  TPrefs* mPrefs;
  int mPlayer;
  str mKey;
  int mValue = 0;
  bool mPending = false;
};

}  // namespace

// Neither pointer is deleted here, so the caller keeps both alive as long as the instance; either
// may be null, and then storing or logging is skipped.
TUserData* TUserData::Create(TPrefs* prefs, THbHiscores* hiscores)
{
  Delete();
  mInstance = new TUserData(prefs, hiscores);
  return mInstance;
}

void TUserData::Delete()
{
  delete mInstance;
  mInstance = nullptr;
}

TUserData::TUserData(TPrefs* prefs, THbHiscores* hiscores)
  : mPrefs(prefs), mHiscores(hiscores), mBinder(this)
{
  // Comes before the bindings, so a script cannot reach a field that has no value yet.
  ResetProgress();
  mBinder("GetCurrGameMode", &TUserData::GetCurrGameMode)
         ("GetCurrLevelNum", &TUserData::GetCurrLevelNum)
         ("GetCurrLevelNumStr", &TUserData::GetCurrLevelNumStr)
         ("SetCurrLevelNum", &TUserData::SetCurrLevelNum)
         ("GetHighScore", &TUserData::GetHighScore)
         ("GetLevelTime", &TUserData::GetLevelTime)
         ("GetLevelGoal", &TUserData::GetLevelGoal)
         ("GetLevelGoalStr", &TUserData::GetLevelGoalStr)
         ("GetLevelExpert", &TUserData::GetLevelExpert)
         ("GetLevelExpertStr", &TUserData::GetLevelExpertStr)
         ("GetLevelScore", &TUserData::GetLevelScore)
         ("GetCustomersLost", &TUserData::GetCustomersLost)
         ("GetCustomersLostStr", &TUserData::GetCustomersLostStr)
         ("GetCustomersLostEndlessStr", &TUserData::GetCustomersLostEndlessStr)
         ("GetCustomersServed", &TUserData::GetCustomersServed)
         ("GetCustomersServedStr", &TUserData::GetCustomersServedStr)
         ("GetCustomersServedEndlessStr", &TUserData::GetCustomersServedEndlessStr)
         ("GetExpertAchieved", &TUserData::GetExpertAchieved)
         ("GetLevelWin", &TUserData::GetLevelWin)
         ("IsIntroPictureRequired", &TUserData::IsIntroPictureRequired)
         ("GetIntroPictureOffX", &TUserData::GetIntroPictureOffX)
         ("GetIntroPictureOffY", &TUserData::GetIntroPictureOffY)
         ("GetIntroPictureName", &TUserData::GetIntroPictureName)
         ("StartHelpScreenTimer", &TUserData::StartHelpScreenTimer)
         ("StopMetricTimers", &TUserData::StopMetricTimers)
         ("ResetEndlessData", &TUserData::ResetEndlessData);
}

TUserData::~TUserData()
{
  mBinder.UnbindAll();
}

void TUserData::ResetProgress()
{
  mWorkData.Clear();
  mPrevData.Clear();
  mEndlessData.Clear();
  for (TLevelData& record : mLevels) record.Clear();
  std::fill(std::begin(mWorlds), std::end(mWorlds), 0);
  mGameMode = kStory;
  mHighScore = 0;
  mCurrLevel = 1;
  mHighLevel = 1;
  mLevelInWorld = 1;
  mWorld = 1;
  mLevelTime = 0;
  mTimeLeft = 0;
  mGoal = 0;
  mMinGoal = 0;
  mExpert = 0;
  mEndlessGoalsPending = 0;
  mEndlessUpgradesOpen = 0;
  mEndlessSpeed = 1.0f;
  mPackDoc = nullptr;
  mLevelNode = nullptr;
  mPrevLevelNode = nullptr;
  mPathNode = nullptr;
  std::fill(std::begin(mMedals), std::end(mMedals), 0);
  mIntroOffX = 0;
  mIntroOffY = 0;
  mIntroPath = str();
  mTutorialState = -1;
  for (auto& world : mEndlessBest) std::fill(std::begin(world), std::end(world), 0);
  mFlamesTutorialShown = 0;
}

// Gives -1 when there is no store or no valid player: with three players, 0 to 2 are accepted and
// 3 is not. Save and SaveEndless then write nothing.
int TUserData::CurrentPlayer() const
{
  if (!mPrefs) return -1;
  int player = mPrefs->GetInt("curuser", -1, -1);
  // Writing for a player that is gone would make empty players up to its index.
  return player >= 0 && player < mPrefs->GetNumUsers() ? player : -1;
}

void TUserData::Save()
{
  int player = CurrentPlayer();
  if (!mPrefs || player == -1) return;
  TBatchWriter out(mPrefs, player);
  out.Set(kCurLevelKey, static_cast<int>(mCurrLevel));
  out.Set(kHighLevelKey, static_cast<int>(mHighLevel));
  out.Set(kFlamesTutorialKey, mFlamesTutorialShown);
  for (int i = 0; i < kMedalCount; ++i) out.Set(str::getFormatted("medal%d", i + 1), mMedals[i]);
  for (int i = 0; i < kWorldCount; ++i) out.Set(str::getFormatted("world%d", i + 1), mWorlds[i]);

  // Only the current level's record changes while it is current, so only it is written.
  const TLevelData& record = mLevels[mCurrLevel];
  // Writes one field by its index in kFields; the expert flag goes through ExpertSaveValue, the
  // others as they are.
  auto put = [&](int index) {
    const TLevelData::TField& f = TLevelData::kFields[index];
    int value = f.mField == &TLevelData::expertcollected ? record.ExpertSaveValue() : record.*f.mField;
    out.Set(LevelKey(mCurrLevel, f.mKey), value);
  };
  for (int index : kSaveFirst) put(index);
  for (int index = 0; index < TLevelData::kUpgradeCount; ++index) put(index);
  for (int index : kSaveLast) put(index);
}

void TUserData::Load()
{
  ResetProgress();
  if (!mPrefs) return;
  int player = CurrentPlayer();
  mFlamesTutorialShown = mPrefs->GetInt(kFlamesTutorialKey, 0, player);
  mGameMode = kStory;

  for (unsigned n = 1; n <= kLevelCount; ++n)
  {
    TLevelData& record = mLevels[n];
    for (const TLevelData::TField& f : TLevelData::kFields)
    {
      if (!f.mKey) continue;
      int value = mPrefs->GetInt(LevelKey(n, f.mKey), f.mDefault, player);
      // A refused value leaves the fresh record's default.
      if (value >= f.mMin && value <= f.mMax) record.*f.mField = value;
    }
  }
  for (int i = 0; i < kMedalCount; ++i) mMedals[i] = mPrefs->GetInt(str::getFormatted("medal%d", i + 1), 0, player);
  for (int i = 0; i < kWorldCount; ++i) mWorlds[i] = mPrefs->GetInt(str::getFormatted("world%d", i + 1), 0, player);

  int current = mPrefs->GetInt(kCurLevelKey, 1, player);
  if (current < 1 || current > static_cast<int>(kLevelCount))
  {
    WriteDbg("Player %d: stored level %d is out of range", player, current);
    current = std::clamp(current, 1, static_cast<int>(kLevelCount));
  }
  // Needs the records read above, since it copies the current one and the one before it into
  // mWorkData and mPrevData.
  SetCurrLevelNum(static_cast<unsigned>(current));

  int highest = mPrefs->GetInt(kHighLevelKey, 1, player);
  // One past the last level is valid here and means the story is finished, which CheckForMedals
  // relies on.
  if (highest < 1 || highest > static_cast<int>(kLevelCount) + 1)
  {
    WriteDbg("Player %d: stored highest level %d is out of range", player, highest);
    highest = std::clamp(highest, 1, static_cast<int>(kLevelCount) + 1);
  }
  mHighLevel = static_cast<unsigned>(highest);
  TMetrics::SetLatestLevelStory(highest);
  RecomputeHighScore();
  // The best endless scores belong to the player too; those of the player before must go.
  LoadEndless();
}

void TUserData::SaveEndless()
{
  int player = CurrentPlayer();
  if (!mPrefs || player == -1) return;
  TBatchWriter out(mPrefs, player);
  for (int d = 0; d < kDifficultyCount; ++d)
  {
    // The table is indexed by restaurant first, while the key starts with the difficulty:
    // mEndlessBest[3][0] is stored as 0endlessjapan.
    for (int w = 0; w < kWorldCount; ++w) out.Set(str::getFormatted("%d%s", d, kEndlessWords[w]), mEndlessBest[w][d]);
  }
}

void TUserData::LoadEndless()
{
  if (!mPrefs) return;
  int player = CurrentPlayer();
  for (int d = 0; d < kDifficultyCount; ++d)
  {
    for (int w = 0; w < kWorldCount; ++w)
      mEndlessBest[w][d] = mPrefs->GetInt(str::getFormatted("%d%s", d, kEndlessWords[w]), 0, player);
  }
}

void TUserData::SetWorldFromLevel(unsigned int level)
{
  // Level 20 gives 2 and level 21 gives 3; everything above 40 counts as the fifth restaurant.
  mWorld = level <= 10 ? 1 : level <= 20 ? 2 : level <= 30 ? 3 : level <= 40 ? 4 : 5;
}

// Makes a level current, in story mode by copying its record to the working data. One level past
// the last is accepted as the end of the story: it grants medals and leaves mCurrLevel where it
// was. In endless mode the number only selects the restaurant.
void TUserData::SetCurrLevelNum(unsigned int level)
{
  if (level < 1 || level > kLevelCount + 1)
  {
    WriteDbg("Level %u does not exist; the current level stays %u", level, mCurrLevel);
    return;
  }
  if (mGameMode == kStory)
  {
    if (level <= kLevelCount)
    {
      mCurrLevel = level;
    }
    else
    {
      mMedals[kMedalWorld5] = 1;
      mMedals[kMedalCompleted] = 1;
      // The medals for expert scores and for losing nobody depend on mHighLevel, so they come at
      // this point only if it has already been raised past the last level.
      CheckForMedals();
    }
    SetWorldFromLevel(mCurrLevel);
    // Reaching a restaurant earns the medal of the one before it.
    if (mWorld >= 2) mMedals[kMedalWorld1 + mWorld - 2] = 1;
    // Position from 1 within the restaurant: with ten levels each, level 23 in restaurant 3 gives
    // 23 - 30 + 10 = 3.
    mLevelInWorld = mCurrLevel - kLevelsPerWorld * mWorld + kLevelsPerWorld;
    // Each restaurant starts with no upgrades bought.
    if (mLevelInWorld == 1) mLevels[mCurrLevel] = mDefaultData;
    // At level 1 this takes record 0, a spare one that belongs to no level and that Load does not
    // fill.
    mPrevData = mLevels[mCurrLevel - 1];
    mWorkData = mLevels[mCurrLevel];
    mWorkData.levelscore = mLevels[mCurrLevel].levelscore;
    // The attempt starts counting from zero, while the stored record keeps its old counts until
    // UpdateLevelData.
    mWorkData.customerstotal = 0;
    mWorkData.customerslostontable = 0;
    mWorkData.customerslostonqueue = 0;
    mWorkData.customersserved = 0;
    mWorkData.customerscanlose = 0;
  }
  else
  {
    ResetEndlessData();
    SetWorldFromLevel(level);
  }
  ResolveNodes();
  ReadLevelParameters();
}

// Finds the XML nodes for the level: story level 23 uses level3 and level2 of
// config/levels/pack3.xml, endless play level1 of its own pack. A missing file or element leaves
// its node null.
void TUserData::ResolveNodes()
{
  bool endless = mGameMode != kStory;
  str pack = endless ? str(kEndlessPack) : str::getFormatted("config/levels/pack%u.xml", mWorld);
  unsigned node = endless ? 1 : mLevelInWorld;
  unsigned previous = endless ? 1 : mLevelInWorld - 1;

  mPackDoc = ConfigXml(pack.c_str());
  TXmlNode* levels = ChildOf(mPackDoc, "levels");
  mLevelNode = ChildOf(levels, str::getFormatted("level%u", node));
  mPathNode = ChildOf(ConfigXml(kPathFile), "path");
  mPrevLevelNode = mLevelInWorld == 1 ? nullptr : ChildOf(levels, str::getFormatted("level%u", previous));
}

void TUserData::ReadLevelParameters()
{
  mLevelTime = 0;
  mGoal = 0;
  mMinGoal = 0;
  mExpert = 0;
  if (mLevelNode)
  {
    mLevelTime = FloatAttribute(mLevelNode, "level_time");
    mGoal = static_cast<unsigned>(IntAttribute(mLevelNode, "goal"));
    mMinGoal = IntAttribute(mLevelNode, "min_goal");
    mExpert = static_cast<unsigned>(IntAttribute(mLevelNode, "expert"));
  }
  mTimeLeft = mLevelTime;
}

// Save comes last because CheckForMedals and LogHighScore may both grant medals, and the total
// must be summed after the record is updated. The best endless scores are not part of this;
// SaveEndless writes them.
void TUserData::UpdateLevelData(bool upgradesOnly)
{
  if (mGameMode == kStory)
  {
    TLevelData& record = mLevels[mCurrLevel];
    record = mWorkData;
    if (!upgradesOnly)
    {
      record.levelscore = mWorkData.levelscore;
      // The record now holds the best score that mWorkData carried: a best of 500 becomes 700
      // after a score of 700 and stays 500 after 300.
      if (static_cast<unsigned>(mWorkData.levelscore) > static_cast<unsigned>(record.levelhighscore))
        record.levelhighscore = mWorkData.levelscore;
      record.customerslostonqueue = mWorkData.customerslostonqueue;
      record.customerslostontable = mWorkData.customerslostontable;
      record.customerstotal = mWorkData.customerstotal;
      record.customersserved = mWorkData.customersserved;
    }
    if (ExpertCollect()) record.expertcollected = 1;
    CheckForMedals();
  }
  RecomputeHighScore();
  LogHighScore();
  Save();
}

void TUserData::SetHighLevelNum(unsigned int level, bool force)
{
  if (mHighLevel < level || force)
  {
    mHighLevel = level;
    TMetrics::SetLatestLevelStory(static_cast<int>(level));
  }
}

// The last level is not included: first 1 and last 4 add levels 1 to 3. Equal bounds give 0.
int64_t TUserData::SumBestScores(unsigned int first, unsigned int last) const
{
  int64_t sum = 0;
  for (unsigned n = first; n < last && n <= kLevelCount; ++n) sum += mLevels[n].levelhighscore;
  return sum;
}

void TUserData::RecomputeHighScore()
{
  // Fifty ints may add up past 32 bits; the hiscore tables keep an int.
  int64_t sum = SumBestScores(1, kLevelCount + 1);
  mHighScore = static_cast<unsigned>(std::clamp<int64_t>(sum, 0, INT_MAX));
}

// Money is the sum of the best scores in the current restaurant before the current level: at level
// 23 the records of 21 and 22. The first level of a restaurant therefore gives 0, and nothing
// spent is subtracted here.
int64_t TUserData::GetCash() const
{
  if (mGameMode != kStory) return 0;
  unsigned first = mWorld >= 1 && mWorld <= static_cast<unsigned>(kWorldCount) ? kLevelsPerWorld * (mWorld - 1) + 1 : 1;
  return std::max<int64_t>(SumBestScores(first, mCurrLevel), 0);
}

void TUserData::CheckForMedals()
{
  bool allExpert = true;
  int64_t lost = 0;
  for (unsigned n = 1; n <= kLevelCount; ++n)
  {
    allExpert = allExpert && mLevels[n].expertcollected == 1;
    lost += static_cast<int64_t>(mLevels[n].customerslostontable) + mLevels[n].customerslostonqueue;
  }
  // Both medals wait until the story is finished; once granted, nothing here takes them back.
  if (mHighLevel <= kLevelCount) return;
  if (allExpert) mMedals[kMedalExpert] = 1;
  if (lost == 0) mMedals[kMedalSuperService] = 1;
}

void TUserData::LogHighScore()
{
  if (mGameMode == kStory)
  {
    if (mHighScore != 0 && mHiscores) mHiscores->LogScore(static_cast<int>(mHighScore), true, nullptr, nullptr);
    // The total must exceed the limit, not just reach it, and the medal is given even without a
    // hiscore table.
    if (mHighScore > kTotalScoreMedal) mMedals[kMedalTotalScore] = 1;
  }
  else if (mEndlessData.levelscore != 0 && mHiscores)
  {
    mHiscores->LogScore(mEndlessData.levelscore, true, nullptr, nullptr);
  }
}

// In endless mode this takes the record just below the highest level reached, capped at the
// restaurant's last level: with 23 reached, restaurant 2 gives min(23, 20) - 1 = 19 and restaurant
// 3 gives 22. Restaurant 0 wraps to a huge index and ends at record 0. The pointer leads into this
// object, so the caller must not delete it.
TLevelData* TUserData::GetHighLevelDataForWorld(unsigned int world)
{
  if (mGameMode == kStory) return &mWorkData;
  unsigned index = std::min(mHighLevel, kLevelsPerWorld * world) - 1;
  if (index > kLevelCount)
  {
    WriteDbg("Restaurant %u has no level records; the defaults are shown", world);
    index = 0;
  }
  return &mLevels[index];
}

void TUserData::ResetEndlessData()
{
  mEndlessData = mDefaultData;
  mEndlessData.levelscore = 0;
  mEndlessData.customersserved = 0;
  // The game mode is used as a number: each step up allows one lost customer fewer.
  // GetCustomersLostEndlessStr repeats this sum and has to change with it.
  mEndlessData.customerscanlose = kEndlessLosable - mGameMode;
  mGoal = 0;
  mEndlessGoalsPending = 0;
  mEndlessUpgradesOpen = 1;
  mEndlessSpeed = 1.0f;
}

TLevelData& TUserData::GetPlayData()
{
  return mGameMode != kStory ? mEndlessData : mWorkData;
}

const TLevelData& TUserData::GetPlayData() const
{
  return mGameMode != kStory ? mEndlessData : mWorkData;
}

unsigned int TUserData::GetLevelScore() const
{
  return static_cast<unsigned>(GetPlayData().levelscore);
}

bool TUserData::ExpertCollect() const
{
  return static_cast<unsigned>(mWorkData.levelscore) >= mExpert;
}

bool TUserData::GoalCollect() const
{
  return static_cast<unsigned>(mWorkData.levelscore) >= mGoal;
}

// Also stores the picture's offsets and path in the members, so it has to be called before they
// are read. When it gives 0, the values of an earlier picture remain.
int TUserData::IsIntroPictureRequired()
{
  TXmlNode* pictures = ChildOf(ConfigXml(kIntroFile), "pictures");
  TXmlNode* picture = ChildOf(pictures, str::getFormatted("level%u", mCurrLevel));
  if (!picture) return 0;
  mIntroOffX = IntAttribute(picture, "off_x");
  mIntroOffY = IntAttribute(picture, "off_y");
  mIntroPath = picture->GetAttribute("path");
  return 1;
}

str TUserData::GetCurrLevelNumStr() const
{
  return Number(static_cast<int>(mCurrLevel));
}

str TUserData::GetLevelGoalStr() const
{
  // The cast gives back a negative goal as it was read: -1 is held as 4294967295 and shows as -1
  // again.
  return Number(static_cast<int>(mGoal));
}

str TUserData::GetLevelExpertStr() const
{
  return Number(static_cast<int>(mExpert));
}

int TUserData::GetCustomersLost() const
{
  const TLevelData& record = GetPlayData();
  int64_t lost = static_cast<int64_t>(record.customerslostontable) + record.customerslostonqueue;
  return static_cast<int>(std::clamp<int64_t>(lost, INT_MIN, INT_MAX));
}

str TUserData::GetCustomersLostStr() const
{
  return Number(GetCustomersLost());
}

// Gives the number of customers an endless game may lose, not the number lost so far.
str TUserData::GetCustomersLostEndlessStr() const
{
  return Number(kEndlessLosable - mGameMode);
}

int TUserData::GetCustomersServed() const
{
  return GetPlayData().customersserved;
}

str TUserData::GetCustomersServedStr() const
{
  return Number(GetCustomersServed());
}

str TUserData::GetCustomersServedEndlessStr() const
{
  return Number(GetCustomersServed());
}

void TUserData::StartHelpScreenTimer()
{
  TMetrics::SwitchToHelpScreen();
}

void TUserData::StopMetricTimers()
{
  TMetrics::StopTimers();
}
