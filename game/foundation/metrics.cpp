/*
 * Turns what the player does into key and value commands for TGameState. Initialize declares which
 * timers and states the session and elapsed-time blocks collect; later calls set a timer's key to
 * "1" or "0", or write a status block between "begin-status" and "end-status". Keys of level and
 * tutorial timers are built from the player record's mCurrLevel at the moment of the call, so such
 * a timer has to be stopped before that number changes.
 */
#include "foundation/metrics.h"

#include "core/app/gamestate.h"
#include "core/app/platform.h"
#include "foundation/statistics.h"
#include "foundation/userdata.h"

const char* const TMetrics::kStoryModePlayTime = "StoryModePlayTime";
const char* const TMetrics::kEndlessModePlayTime = "EndlessModePlayTime";
const char* const TMetrics::kLevelTime = "level%d";
const char* const TMetrics::kTutorialPlayTime = "TutorialTime%d";
const char* const TMetrics::kMainMenuScreenTime = "MainMenuScreenTime";
const char* const TMetrics::kComicsScreenTime = "ComicScreenTime";
const char* const TMetrics::kHelpScreenTime = "HelpScreenTime";
const char* const TMetrics::kUpgradeScreenTime = "UpgradeScreenTime";
const char* const TMetrics::kEndlessUpgradeScreenTime = "EndlessUpgradeScreenTime";
const char* const TMetrics::kLatestLevelStory = "LatestLevelStory";

namespace {

const char* const kSessionTime = "SessionTime";
const char* const kSessionBlock = "SessionData";
const int kProgressMinutes[] = {15, 30, 45, 59};

void Send(const char* key, const str& value)
{
  // Without the platform there is no channel, and nothing to tell.
  if (TGameState* state = TGameState::GetInstance()) state->SetState(key, value);
}

void Send(const str& key, const str& value)
{
  Send(key.c_str(), value);
}

void SendInt(const char* key, long long value)
{
  Send(key, str::getFormatted("%lld", value));
}

// The level number becomes part of the key, so each level has timers of its own: level 7 gives
// "level7" from kLevelTime and "TutorialTime7" from kTutorialPlayTime.
str LevelKey(const char* format, unsigned level)
{
  return str::getFormatted(format, static_cast<int>(level));
}

// Without a player record this answers true, so a purchase is still written then; ExitStoryLevel
// needs the record and makes its own, stricter test.
bool InStory()
{
  TUserData* user = TUserData::GetInstance();
  return !user || user->mGameMode == TUserData::kStory;
}

void SwitchTo(const char* timer)
{
  TMetrics::StopTimers();
  Send(timer, "1");
}

}  // namespace

void TMetrics::Initialize()
{
  // StopTimers leaves this timer out, so screen switches do not interrupt it.
  Send(kSessionTime, "1");
  Send("begin-session", kSessionBlock);
  Send("add-value", TPlatform::GetConfig("version", str()));
  const char* const sessionTimers[] = {kSessionTime,        kStoryModePlayTime, kMainMenuScreenTime,
                                       kComicsScreenTime,   kHelpScreenTime,    kUpgradeScreenTime};
  for (const char* timer : sessionTimers) Send("add-timer", timer);
  Send("end-session", kSessionBlock);

  for (int minutes : kProgressMinutes)
  {
    // For 15 minutes the block is "Progress-15", opened by "begin-elapsed(15)" and closed by
    // "end-elapsed(15)"; both ends carry the same block name.
    str block = str::getFormatted("Progress-%d", minutes);
    Send(str::getFormatted("begin-elapsed(%d)", minutes), block);
    Send("add-state", kLatestLevelStory);
    Send("add-timer", kStoryModePlayTime);
    Send(str::getFormatted("end-elapsed(%d)", minutes), block);
  }
}

void TMetrics::SwitchToStory()
{
  // A story level runs two timers, the mode's and the level's own, so this does not go through
  // SwitchTo, which starts just one.
  StopTimers();
  Send(kStoryModePlayTime, "1");
  if (TUserData* user = TUserData::GetInstance()) Send(LevelKey(kLevelTime, user->mCurrLevel), "1");
}

void TMetrics::SwitchToEndless()
{
  SwitchTo(kEndlessModePlayTime);
}

void TMetrics::SwitchToMainMenu()
{
  SwitchTo(kMainMenuScreenTime);
}

void TMetrics::SwitchToComics()
{
  SwitchTo(kComicsScreenTime);
}

void TMetrics::SwitchToHelpScreen()
{
  SwitchTo(kHelpScreenTime);
}

void TMetrics::SwitchToUpgradeScreen()
{
  SwitchTo(kUpgradeScreenTime);
}

void TMetrics::SwitchToEndlessUpgradeScreen()
{
  SwitchTo(kEndlessUpgradeScreenTime);
}

void TMetrics::StartTutorialTimer()
{
  if (TUserData* user = TUserData::GetInstance()) Send(LevelKey(kTutorialPlayTime, user->mCurrLevel), "1");
}

void TMetrics::StopTutorialTimer()
{
  if (TUserData* user = TUserData::GetInstance()) Send(LevelKey(kTutorialPlayTime, user->mCurrLevel), "0");
}

void TMetrics::SetLatestLevelStory(int level)
{
  SendInt(kLatestLevelStory, level);
}

void TMetrics::StopTimers()
{
  TUserData* user = TUserData::GetInstance();
  Send(kStoryModePlayTime, "0");
  Send(kEndlessModePlayTime, "0");
  Send(kMainMenuScreenTime, "0");
  // Without a player record there is no level number to build the key from, so the tutorial and
  // level timers are skipped while the fixed keys are still stopped.
  if (user) Send(LevelKey(kTutorialPlayTime, user->mCurrLevel), "0");
  Send(kComicsScreenTime, "0");
  Send(kHelpScreenTime, "0");
  Send(kUpgradeScreenTime, "0");
  Send(kEndlessUpgradeScreenTime, "0");
  if (user) Send(LevelKey(kLevelTime, user->mCurrLevel), "0");
}

void TMetrics::PurchaseItem(int upgradeId, int level, int cashAfter, int cost)
{
  if (!InStory()) return;
  // The values carry no names and share one key, so their order is what tells them apart: level,
  // upgrade, cost, cash left.
  Send("begin-status", "UpgradeItem");
  SendInt("add-value", level);
  SendInt("add-value", upgradeId);
  SendInt("add-value", cost);
  SendInt("add-value", cashAfter);
  Send("end-status", "UpgradeItem");
}

void TMetrics::ExitStoryLevel(eExitReason reason)
{
  TUserData* user = TUserData::GetInstance();
  // The block names the level played, so without a player record there is nothing to say.
  if (!user || user->mGameMode != TUserData::kStory) return;
  TStatistics::GetInstance()->DumpData();
  // Opened only after DumpData has returned, so the statistics come before the block and not
  // inside it. As in PurchaseItem, the order of the values is their only label.
  Send("begin-status", "LevelComplete");
  SendInt("add-value", user->mCurrLevel);
  Send("add-timer", LevelKey(kLevelTime, user->mCurrLevel));
  SendInt("add-value", reason);
  Send("add-timer", LevelKey(kTutorialPlayTime, user->mCurrLevel));
  SendInt("add-value", user->mTutorialState);
  SendInt("add-value", user->GetLevelScore());
  // Cash and level score go out as one sum: cash 200 with a score of 150 sends 350.
  SendInt("add-value", user->GetCash() + user->GetLevelScore());
  SendInt("add-value", user->ExpertCollect() ? 1 : 0);
  Send("end-status", "LevelComplete");
}
