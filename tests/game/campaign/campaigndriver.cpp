#include "campaigndriver.h"

#include <cstdio>
#include <cstdlib>
#include <list>
#include <sstream>

#include "campaignevents.h"
#include "core/app/platform.h"
#include "core/gfx/drawspec.h"
#include "core/ui/modalwindow.h"
#include "core/ui/windowmanager.h"
#include "foundation/gameloop.h"
#include "foundation/gamenames.h"
#include "foundation/leveldata.h"
#include "foundation/settings.h"
#include "foundation/shupgrades.h"
#include "foundation/userdata.h"
#include "level/gvepanelupgrade.h"
#include "level/gvgameloop.h"
#include "level/gvlevel.h"
#include "level/gvpaneltutorial.h"
#include "level/tutorialpanel.h"
#include "mac/hbhiscores.h"
#include "playermouse.h"
#include "screens/shbuttonspanel.h"
#include "screens/shshopbutton.h"
#include "screens/shshoploop.h"
#include "screens/shupgradeslist.h"
#include "shoppingpolicy.h"
#include "sys/framecapture.h"
#include "sys/inputevent.h"
#include "sys/timesource.h"
#include "testplayer.h"

namespace {

// Frames a screen shows before it is pressed: its panels have flown in by then.
const int kSettleFrames = 40;
// Tries of one story level before the run gives up on it.
const int kTries = 3;
// Frames the map shows before its picture is taken, so its animations have started alike.
const int kMapFrames = 60;
// Looks at the shop in one visit: every purchase and every roll of its row is one.
const int kShopLooks = 60;
// One frame in this many is drawn.
const uint64_t kDrawEvery = 25;
// Frames one screen may stay: longer than any level with its closing time.
const int kStallFrames = 30000;
// Frames any other screen may stay.
const int kStallScreenFrames = 1000;

TWindow* Child(TWindow* root, const char* name)
{
  return root ? root->GetChildWindow(name, -1) : nullptr;
}

// The level window in the modal layer on top, or under the level's own panels.
TGVGameLoop* LevelWindow()
{
  TWindowManager* windows = TWindowManager::GetInstance();
  if (!windows) return nullptr;
  for (TModalWindow* modal : windows->GetModalStack())
  {
    TWindow* found = Child(modal, "gameloop");
    if (TGVGameLoop* loop = found ? found->GetCast<TGVGameLoop>() : nullptr) return loop;
    for (TWindow* child : modal->GetChildren())
      if (TGVGameLoop* loop = child->GetCast<TGVGameLoop>()) return loop;
  }
  return nullptr;
}

TPoint Centre(TWindow* window)
{
  TRect r;
  window->GetWindowRect(&r);
  return TPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

int UpgradesOf(const TLevelData& data)
{
  int count = 0;
  for (int i = 0; i < TLevelData::kUpgradeCount; ++i) count += data.*TLevelData::kFields[i].mField > 0 ? 1 : 0;
  return count;
}

}  // namespace

TCampaignDriver::TCampaignDriver(eRun run, TCampaignEvents* events, sys::TFakeTimeSource* clock, unsigned lastLevel,
                                 const std::string& folder)
  : mRun(run), mEvents(events), mClock(clock), mLastLevel(lastLevel), mFolder(folder)
{
  mMouse.reset(new TEventMouse(this));
}

TCampaignDriver::~TCampaignDriver() {}

void TCampaignDriver::TEventMouse::Move(const TPoint& at) { mDriver->Send(sys::TInputEvent::kMouseMove, at); }
void TCampaignDriver::TEventMouse::Down(const TPoint& at) { mDriver->Send(sys::TInputEvent::kMouseDown, at); }
void TCampaignDriver::TEventMouse::Up(const TPoint& at) { mDriver->Send(sys::TInputEvent::kMouseUp, at); }

void TCampaignDriver::PushMouse(int kind, const TPoint& at)
{
  sys::TInputEvent event;
  event.kind = sys::TInputEvent::EKind(kind);
  event.button = 1;
  event.x = at.x;
  event.y = at.y;
  mEvents->Push(event);
}

void TCampaignDriver::Send(int kind, const TPoint& at)
{
  PushMouse(kind, at);
  if (mLoop) mLoop->HandleWaitingEvents();
}

void TCampaignDriver::Type(const std::string& text)
{
  for (char c : text)
  {
    sys::TInputEvent key;
    key.kind = sys::TInputEvent::kKeyDown;
    key.character = c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
    mEvents->Push(key);
    sys::TInputEvent typed;
    typed.kind = sys::TInputEvent::kText;
    typed.character = c;
    mEvents->Push(typed);
    sys::TInputEvent up = key;
    up.kind = sys::TInputEvent::kKeyUp;
    mEvents->Push(up);
    if (mLoop) mLoop->HandleWaitingEvents();
  }
}

void TCampaignDriver::Click(const TPoint& at)
{
  // A button needs no answer before the next event: the main loop takes them in its turn.
  for (int kind : {int(sys::TInputEvent::kMouseMove), int(sys::TInputEvent::kMouseDown), int(sys::TInputEvent::kMouseUp)})
    PushMouse(kind, at);
  mWait = kSettleFrames / 2;
}

bool TCampaignDriver::Press(TWindow* root, const char* name)
{
  TWindow* button = Child(root, name);
  if (!button || !button->IsEnabled()) return false;
  Click(Centre(button));
  return true;
}

bool TCampaignDriver::LeavingStory() const
{
  TUserData* user = TUserData::GetInstance();
  return StoryDone() && user && user->GetCurrGameMode() == 0;
}

bool TCampaignDriver::StoryDone() const
{
  TUserData* user = TUserData::GetInstance();
  return mStoryStopped || (user && user->mHighLevel > mLastLevel);
}

void TCampaignDriver::OnFrame(TGameLoop& loop)
{
  mLoop = &loop;
  mClock->Advance(kFrameMs);
  ++mFrames;
  // Drawing is what costs, and nothing the driver looks at waits for it: only every few
  // frames are drawn, but for the loader, which loads as it draws, and the map, whose
  // picture is taken.
  const bool drawAlways = mScreen.empty() || mScreen == "map";
  if (TWindowManager* windows = TWindowManager::GetInstance())
    windows->SetDrawingSuspended(!drawAlways && mFrames % kDrawEvery != 0);
  if (mFinished) return;
  if (mWait > 0)
  {
    --mWait;
    return;
  }
  Act();
}

void TCampaignDriver::Act()
{
  TWindowManager* windows = TWindowManager::GetInstance();
  TModalWindow* top = windows ? windows->GetTopModalWindow() : nullptr;
  if (std::getenv("CAMPAIGN_TRACE") && windows)
  {
    std::string names;
    for (TModalWindow* m : windows->GetModalStack()) names += " '" + std::string(m->GetName().c_str()) + "'";
    if (names != mModals) std::printf("campaign trace: frame %llu, modal stack%s\n", (unsigned long long)mFrames, names.c_str());
    mModals = names;
  }
  if (!top) return;
  TUserData* user = TUserData::GetInstance();

  // Which screen is up, by the windows it holds.
  static const char* const kScreens[] = {"quitwindow", "pausepanel", "newplayer", "shpanelbuy", "gvpanelstart",
                                         "gvpanelwin", "gvpanelfail", "gvepanelstart", "gvepanelupgrade",
                                         "gvepanelfinish", "shshoploop", "page", "map", "mainmenu", "gameloop"};
  std::string screen;
  for (const char* name : kScreens)
    if (Child(top, name) || top->GetName() == name)
    {
      screen = name;
      break;
    }
  if (screen.empty() && LevelWindow() && Child(top, "gameloop") == nullptr)
  {
    for (TWindow* child : top->GetChildren())
      if (child->GetCast<TGVGameLoop>()) screen = "gameloop";
  }
  if (screen != mScreen)
  {
    if (std::getenv("CAMPAIGN_TRACE"))
      std::printf("campaign trace: frame %llu, screen '%s' after '%s'\n", (unsigned long long)mFrames, screen.c_str(),
                  mScreen.c_str());
    if (std::getenv("CAMPAIGN_TRACE") && screen.empty())
    {
      std::printf("campaign trace: modal '%s' of %zu, children:", top->GetName().c_str(), windows->GetModalStack().size());
      for (TWindow* child : top->GetChildren()) std::printf(" '%s'", child->GetName().c_str());
      std::printf("\n");
    }
    std::fflush(stdout);
    if (screen == "page" && !mInComic) ++mComics;
    mInComic = screen == "page";
    // Coming back from the purchase panel is the same visit.
    if (screen == "shshoploop" && mScreen != "shpanelbuy") mShopLooks = 0;
    mScreen = screen;
    mScreenFrames = 0;
    mRecorded = false;
  }
  ++mScreenFrames;
  // A screen that never lets go (or a level that never ends) ends the run through the
  // window's close button, with a note.
  const int stall = screen == "gameloop" ? kStallFrames : kStallScreenFrames;
  if (mScreenFrames == stall && !mClosing)
  {
    mNotes.push_back("stuck on screen '" + screen + "'; the run ends");
    mClosing = true;
    mStoryStopped = true;
    sys::TInputEvent close;
    close.kind = sys::TInputEvent::kWindowClose;
    mEvents->Push(close);
    mLoop->HandleWaitingEvents();
    return;
  }
  if (mScreenFrames >= 2 * stall)
  {
    if (TPlatform* platform = TPlatform::GetInstance()) platform->Exit(0);
    return;
  }
  if (screen == "gameloop")
  {
    // A story cut short is left in the next level, as a player leaves it: Escape, then the
    // pause panel's main-menu button; the run ends from the menu.
    TGVGameLoop* window = LevelWindow();
    const bool running = window && window->GetLevel() && !window->IsFadingIn() && !window->IsFadingOut() &&
                         !window->GetLevel()->Finished();
    if (running && LeavingStory() && !mQuitting)
    {
      if (mScreenFrames % kSettleFrames == 0)
      {
        sys::TInputEvent escape;
        escape.kind = sys::TInputEvent::kKeyDown;
        escape.character = 27;
        mEvents->Push(escape);
        escape.kind = sys::TInputEvent::kKeyUp;
        mEvents->Push(escape);
        mLoop->HandleWaitingEvents();
      }
      return;
    }
    PlayLevel();
    return;
  }
  if (mScreenFrames < kSettleFrames) return;

  // The quit dialog comes for the driver's own Quit, or when the program was told to end.
  if (screen == "quitwindow")
  {
    if (!mQuitting) mNotes.push_back("the program was asked to end before the campaign did");
    mFinished = mQuitting;
    mQuitting = true;
    Press(top, "yes");
  }
  else if (screen == "pausepanel")
    Press(top, LeavingStory() ? "mainmenu" : "resume");
  else if (screen == "newplayer")
  {
    if (!mNamed)
    {
      Type("Campaign");
      mNamed = true;
    }
    Press(top, "ok");
  }
  else if (screen == "shpanelbuy")
  {
    TLevelData before = user->mWorkData;
    Press(top, "buy");
    (void)before;
  }
  else if (screen == "gvpanelstart" || screen == "gvepanelstart")
    Press(top, "start");
  else if (screen == "gvpanelwin" || screen == "gvpanelfail")
  {
    const bool won = screen == "gvpanelwin";
    // The panel takes its button once it has flown in; the result is counted once.
    if (!mRecorded)
    {
      mRecorded = true;
      if (mResults.empty() || mResults.back().level != user->GetCurrLevelNum() || mResults.back().won)
      {
        sLevelResult fresh;
        fresh.level = user->GetCurrLevelNum();
        mResults.push_back(fresh);
      }
      sLevelResult& r = mResults.back();
      r.score = int(user->GetLevelScore());
      r.goal = int(user->GetLevelGoal());
      r.won = won;
      r.expert = user->ExpertCollect();
      ++r.tries;
      std::printf("campaign: level %u %s with %d of goal %d%s (%.0f s of game time so far)\n", r.level,
                  won ? "won" : "lost", r.score, r.goal, r.expert ? ", expert" : "", mFrames * kFrameMs / 1000.0);
      std::fflush(stdout);
      if (won)
      {
        mFailsInARow = 0;
        if (r.level >= mLastLevel) mStoryStopped = true;
      }
      else if (++mFailsInARow >= kTries)
      {
        mNotes.push_back("level " + std::to_string(r.level) + " lost " + std::to_string(kTries) +
                         " times; the story stops there");
        mStoryStopped = true;
      }
    }
    Press(top, won ? "continue" : "tryagain");
  }
  else if (screen == "gvepanelupgrade")
  {
    TWindow* panel = Child(top, "gvepanelupgrade");
    TGVEPanelUpgrade* offer = panel ? panel->GetCast<TGVEPanelUpgrade>() : nullptr;
    TWindow* first = offer ? offer->GetOfferButton(0) : nullptr;
    if (first)
      Click(Centre(first));
    else
      Press(top, "upgradelater");
  }
  else if (screen == "gvepanelfinish")
  {
    if (mEndlessRunning)
    {
      mEndlessScores.push_back(int(user->GetLevelScore()));
      std::printf("campaign: endless game %d ended with %d\n", mEndlessPlayed, mEndlessScores.back());
      std::fflush(stdout);
      mEndlessRunning = false;
    }
    Press(top, "quit");
  }
  else if (screen == "shshoploop")
  {
    // The visit's purchases are kept when it goes on to the game.
    if (!Shop(top)) Press(top, "continue");
  }
  else if (screen == "page")
    Press(top, "continue");
  else if (screen == "map")
  {
    const bool endlessMap = Child(top, "endless_easy") != nullptr;
    if (mRun == kRestart || (StoryDone() && mEndlessPlayed >= 3))
    {
      if (endlessMap)
        Press(top, "story");
      else if (!mMapCaptured)
        CaptureMap();
      else
        Press(top, "back");
    }
    else if (!StoryDone())
    {
      if (endlessMap)
        Press(top, "story");
      else
        Press(top, "playbutton");
    }
    else if (!endlessMap)
      Press(top, "endless");
    else
    {
      static const char* const kModes[] = {"endless_easy", "endless_medium", "endless_hard"};
      if (Press(top, kModes[mEndlessPlayed]))
      {
        ++mEndlessPlayed;
        mEndlessRunning = true;
      }
    }
  }
  else if (screen == "mainmenu")
  {
    if (mMapCaptured || (mRun == kCampaign && StoryDone() && mLastLevel < TUserData::kLevelCount))
      Quit(top);
    else
      Press(top, "play");
  }
}

void TCampaignDriver::CaptureMap()
{
  if (mMapFrames == 0) mMapFrames = 1;
  if (++mMapFrames < kMapFrames) return;
  sys::RequestFrameCapture(mFolder + (mRun == kRestart ? "/map-restart.png" : "/map-campaign.png"));
  mMapCaptured = true;
  mWait = kSettleFrames;
}

void TCampaignDriver::Quit(TWindow* top)
{
  if (mRecordAtEnd.empty()) mRecordAtEnd = Record();
  mQuitting = true;
  Press(top, "quit");
}

bool TCampaignDriver::Shop(TWindow* top)
{
  TWindow* hint = Child(top, "gvpaneltutorialsh");
  TTutorialPanel* tutorial = hint ? hint->GetCast<TTutorialPanel>() : nullptr;
  if (tutorial && tutorial->IsShown())
  {
    ++mTutorialsSkipped;
    const bool skipped = Press(hint, "skip");
    mWait = kSettleFrames;
    return skipped;
  }
  TWindow* window = Child(top, "shshoploop");
  TSHShopLoop* shop = window ? window->GetCast<TSHShopLoop>() : nullptr;
  TSHUpgradesList* list = shop ? shop->GetList() : nullptr;
  TWindow* row = Child(top, "shbuttonspanel");
  TSHButtonsPanel* panel = row ? row->GetCast<TSHButtonsPanel>() : nullptr;
  if (!list || !panel) return false;
  if (shop->IsFadingIn()) return true;
  // The same choices as the headless story: the policy picks from the row as it is shown.
  // A visit looks a bounded number of times, so a purchase that never lands ends it.
  if (++mShopLooks > kShopLooks) return false;
  std::vector<sShopOffer> offers;
  for (TSHShopButton* button : list->mButtons) offers.push_back({button->mId, button->mCost, !button->IsDisabled()});
  const int id = TShoppingPolicy::Choose(offers, list->mCash);
  TSHShopButton* button = list->FindButton(id);
  if (!button) return false;
  // Out of the row's room: the arrow brings it round.
  if (!button->IsVisible()) return Press(top, "left_arrow");
  const TDrawSpec identity(TVec2(0, 0), 1.0f, 1.0f, 0);
  for (int y = 0; y < 600; y += 6)
    for (int x = 0; x < 800; x += 6)
    {
      const TPoint at{x, y};
      if (!button->HitTest(at, identity)) continue;
      Send(sys::TInputEvent::kMouseMove, at);
      if (TSHButtonsPanel::msUpgradeId != id) continue;
      if (std::getenv("CAMPAIGN_TRACE"))
        std::printf("campaign trace: before level %u the shop sells %s for %d of %lld\n",
                    TUserData::GetInstance()->GetCurrLevelNum(), TSHUpgrades::msXmlTag[id].c_str(), button->mCost,
                    (long long)list->mCash);
      Send(sys::TInputEvent::kMouseDown, at);
      Send(sys::TInputEvent::kMouseUp, at);
      mWait = kSettleFrames / 2;
      ++mPurchases;
      return true;
    }
  return false;
}

bool TCampaignDriver::PlayLevel()
{
  TGVGameLoop* window = LevelWindow();
  TGVLevel* level = window ? window->GetLevel() : nullptr;
  if (!level || window->IsFadingIn() || window->IsFadingOut()) return false;
  if (level != mLevel)
  {
    mLevel = level;
    mPlayer.reset(new TTestPlayer(TTestPlayer::kPlay));
    mPlayerMouse.reset(new TPlayerMouse(mMouse.get()));
  }
  if (TTutorialPanel* tutorial = window->GetPanelTutorial())
    if (tutorial->IsShown() && mScreenFrames % kSettleFrames == 0)
    {
      TWindow* skip = Child(tutorial, "skip");
      if (skip)
      {
        ++mTutorialsSkipped;
        Click(Centre(skip));
        return true;
      }
    }
  if (level->Finished()) return false;
  sPlayerAction action = mPlayer->Next(*level);
  if (action.kind == sPlayerAction::kNone) return false;
  std::string failure;
  if (!mPlayerMouse->Perform(*level, action, &failure) && std::getenv("CAMPAIGN_TRACE"))
    std::printf("campaign trace: frame %llu, level %u: %s (action %d)\n", (unsigned long long)mFrames,
                TUserData::GetInstance()->GetCurrLevelNum(), failure.c_str(), int(action.kind));
  return true;
}

std::string TCampaignDriver::Record()
{
  TUserData* user = TUserData::GetInstance();
  if (!user) return std::string();
  std::ostringstream out;
  int won = 0, expert = 0;
  for (unsigned n = 1; n <= 50; ++n)
  {
    const TLevelData& level = user->mLevels[n];
    if (level.levelhighscore > 0 && n < user->mHighLevel) ++won;
    if (level.expertcollected == 1) ++expert;
    out << "level" << n << " " << level.levelhighscore << " " << level.expertcollected << "\n";
  }
  int medals = 0;
  for (int m = 0; m < TUserData::kMedalCount; ++m)
  {
    medals += user->mMedals[m] ? 1 : 0;
    out << "medal" << m << " " << user->mMedals[m] << "\n";
  }
  // The upgrades stored with the levels won, which the shop's purchases go on from.
  int upgrades = 0;
  for (unsigned n = 1; n <= 50; ++n) upgrades += UpgradesOf(user->mLevels[n]);
  user->LoadEndless();
  for (int w = 0; w < 5; ++w)
    for (int d = 0; d < TUserData::kDifficultyCount; ++d)
      if (user->mEndlessBest[w][d]) out << "endless" << w + 1 << "." << d + 1 << " " << user->mEndlessBest[w][d] << "\n";
  // The player's best row in each local hiscore table; the tables are looked at under their
  // game modes and the game's own mode is set back.
  if (TSettings* settings = TSettings::GetInstance())
    if (THbHiscores* hiscores = settings->GetHiscores())
    {
      const str player = settings->GetCurrentUserName();
      for (int mode = 0; mode < kGameModeCount; ++mode)
      {
        hiscores->SetProperty(THbHiscores::kGameMode, HBGAMEMODENAMES[mode]);
        int best = 0;
        for (int row = 0; row < hiscores->GetScoreCount(true); ++row)
        {
          char name[64] = {};
          int score = 0;
          if (hiscores->GetScore(true, row, nullptr, name, sizeof name, nullptr, &score, nullptr, 0) &&
              player == str(name) && score > best)
            best = score;
        }
        out << "hiscore" << mode << " " << best << "\n";
      }
      hiscores->SetProperty(THbHiscores::kGameMode, HBGAMEMODENAMES[settings->GetCurrentGameMode()]);
    }
  out << "highlevel " << user->mHighLevel << "\n";
  out << "won " << won << "\n";
  out << "expert " << expert << "\n";
  out << "medals " << medals << "\n";
  out << "score " << user->GetHighScore() << "\n";
  out << "cash " << user->GetCash() << "\n";
  out << "upgrades " << upgrades << "\n";
  return out.str();
}
