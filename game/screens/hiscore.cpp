/*
 * Shows a table of high scores, local or from the server, as a small state machine. Button presses
 * reach OnMessage, which changes mState and starts requests on mHiscores; OnTaskAnimate polls them
 * and goes from kNamesRequested through kScoresRequested to kServerShown, or to kFailed.
 * UpdateText rebuilds what is visible from mState, and UpdateButtons then runs the script's part,
 * which can read the state through the bound GetState. mHiscores may be null, and then the table
 * stays empty.
 */
#include "screens/hiscore.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/app/platform.h"
#include "core/io/stringtable.h"
#include "core/text/textgraphic.h"
#include "core/ui/button.h"
#include "core/ui/image.h"
#include "core/ui/message.h"
#include "core/ui/text.h"
#include "core/ui/textedit.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "foundation/settings.h"
#include "lauxlib.h"
#include "mac/debug.h"
#include "mac/hbhiscores.h"
#include "screens/hiscoresubmit.h"

const char* const THiscore::kPrivacyAddressKey = "privacypolicyaddress";
const char* const THiscore::kHomeAddressKey = "homepageaddress";
const char* const THiscore::kSubmitScript = "scripts/hiscoresubmit.lua";

namespace {

const int kAnimationMs = 20;
const int kNameBytes = 64;
const int kMessageBytes = 512;
const int kLeftPanelShift = 130;
const int kFirstNameHeight = 20;
const int kGameModes = 4;
const unsigned kScreenWidth = 800;
const unsigned kScreenHeight = 600;
const char* const kGetState = "GetState";
const char* const kLocalOnlyKey = "hiscorelocal";
const char* const kAnonymousKey = "hiscoreanon";
const char* const kUpdateButtonsText = "UpdateButtons();";
const char* const kModeLabels[kGameModes] = {"storymode", "endlesseasymode", "endlessmediummode", "endlesshardmode"};
// UpdateText begins by hiding all of these and then shows what the state needs. A text it can show
// must be listed here, or it would remain from the state before.
const char* const kHiddenTexts[] = {
  "eligible", "eligibleasterisk", "server", "error", "info", "category", "local", "global", "topplayers",
  "congratulations", "dnq", "yourrank", "yourrankglobalinfo", "rankvalue", "scrollup", "scrolldown",
};

TWindowScript* Script()
{
  TWindowManager* windows = TWindowManager::GetInstance();
  return windows ? windows->GetScript() : nullptr;
}

lua_State* ScriptState()
{
  TWindowScript* script = Script();
  return script ? script->GetState() : nullptr;
}

// Without a platform or a string table the label itself is shown.
str Label(const char* label, str p1 = str())
{
  TPlatform* platform = TPlatform::GetInstance();
  TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  return strings ? strings->GetString(label, p1, "", "", "", "") : str(label);
}

// Text from the tables or the service as the player sees it: markup in it is shown as
// typed.
str Shown(const str& text)
{
  return TTextEdit::ShownText(text, -1);
}

void OpenAddress(const char* key)
{
  str address = TPlatform::GetConfig(key, str());
  if (address.length() == 0)
  {
    WriteDbg("Hiscores: no %s is set; no page to open", key);
    return;
  }
  if (TPlatform* platform = TPlatform::GetInstance()) platform->OpenBrowser(address.c_str());
}

}  // namespace

// The buffer must hold a zero or at least kNameBytes bytes. If it ends inside a UTF-8 character,
// the whole character goes: with E2 82 as the last two of 64 bytes, lead stops at 63, E2 calls for
// 3 bytes, only 2 are there, and n becomes 62.
str HiscoreBufferText(const char* buffer)
{
  if (!buffer) return str();
  size_t n = strnlen(buffer, kNameBytes);
  // Step back over a character whose bytes the buffer's end cut off.
  size_t lead = n;
  while (lead > 0 && (static_cast<unsigned char>(buffer[lead - 1]) & 0xC0) == 0x80) --lead;
  if (lead > 0)
  {
    unsigned char c = static_cast<unsigned char>(buffer[lead - 1]);
    size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (n - (lead - 1) < need) n = lead - 1;
  }
  return str(std::string(buffer, n).c_str());
}

TWindow* THiscoreDynamicCreate()
{
  return new THiscore;
}

THiscore::THiscore()
  : mState(kLocalShown), mResult(kNoResult), mHiscores(nullptr), mCategory(0), mFirstRow(0), mGameMode(nullptr),
    mBinder(this), mPreviousGetState(LUA_NOREF), mOwnGetState(LUA_NOREF), mLuaState(ScriptState())
{
  if (TSettings* settings = TSettings::GetInstance()) mHiscores = settings->GetHiscores();
  for (int i = 0; i < kRows; ++i)
  {
    mNames[i] = mScores[i] = mRanks[i] = nullptr;
    mBadges[i] = nullptr;
  }
  if (mLuaState)
  {
    // Taken before the binder replaces the global. If no GetState was set, the reference stands
    // for nil, and restoring it clears the global again.
    lua_getglobal(mLuaState, kGetState);
    mPreviousGetState = luaL_ref(mLuaState, LUA_REGISTRYINDEX);
  }
  mBinder(kGetState, &THiscore::GetState)
         ("ScoreAvailable", &THiscore::ScoreAvailable)
         ("UpdateText", &THiscore::UpdateText)
         ("LaunchPrivacyPolicy", &THiscore::LaunchPrivacyPolicy)
         ("LaunchHollenby", &THiscore::LaunchHollenby);
  if (mLuaState)
  {
    // A second reference, to the function just bound, lets the destructor tell whether the global
    // is still this screen's.
    lua_getglobal(mLuaState, kGetState);
    mOwnGetState = luaL_ref(mLuaState, LUA_REGISTRYINDEX);
  }
}

THiscore::~THiscore()
{
  // The script may have gone first at shutdown; its state is then not ours to touch.
  bool live = mLuaState && ScriptState() == mLuaState;
  int now = LUA_NOREF;
  if (live)
  {
    // Read before UnbindAll, which may change the global that has to be compared.
    lua_getglobal(mLuaState, kGetState);
    now = luaL_ref(mLuaState, LUA_REGISTRYINDEX);
  }
  mBinder.UnbindAll();
  if (live) RestorePreviousGetState(now);
}

// Needs a live Lua state, and releases all three references, so it may run only once. The value in
// now was the global before unbinding; a raw comparison with the screen's own function decides
// which one is set. The stack ends as it began: the two compared values are popped, and
// lua_settable takes the key and the value.
void THiscore::RestorePreviousGetState(int now)
{
  lua_State* L = mLuaState;
  lua_getref(L, now);
  lua_getref(L, mOwnGetState);
  bool ours = lua_rawequal(L, -1, -2) != 0;
  lua_pop(L, 2);
  // The binding this screen replaced comes back; one that replaced this screen's stays.
  lua_pushstring(L, kGetState);
  lua_getref(L, ours ? mPreviousGetState : now);
  lua_settable(L, LUA_GLOBALSINDEX);
  luaL_unref(L, LUA_REGISTRYINDEX, now);
  luaL_unref(L, LUA_REGISTRYINDEX, mPreviousGetState);
  luaL_unref(L, LUA_REGISTRYINDEX, mOwnGetState);
  mPreviousGetState = mOwnGetState = LUA_NOREF;
}

bool THiscore::OnDirtyRect(TRect* rect)
{
  if (!rect) return false;
  *rect = TRect{0, 0, int(kScreenWidth), int(kScreenHeight)};
  return true;
}

void THiscore::PostChildrenInit(TWindowStyle& style)
{
  TWindow::PostChildrenInit(style);
  StartWindowAnimation(kAnimationMs, true, true, false);
  for (int r = 1; r <= kRows; ++r)
  {
    // A row window may be absent: its pointer is then null, and Show and FillRow skip it.
    TWindow* w = GetChildWindow(str::getFormatted("name%d", r), -1);
    mNames[r - 1] = w ? w->GetCast<TText>() : nullptr;
    w = GetChildWindow(str::getFormatted("score%d", r), -1);
    mScores[r - 1] = w ? w->GetCast<TText>() : nullptr;
    w = GetChildWindow(str::getFormatted("%d", r), -1);
    mRanks[r - 1] = w ? w->GetCast<TText>() : nullptr;
    w = GetChildWindow(str::getFormatted("hv_%d", r), -1);
    mBadges[r - 1] = w ? w->GetCast<TImage>() : nullptr;
  }
  if (TPlatform::IsEnabled(kLocalOnlyKey))
  {
    // With the right panels hidden, the left one moves 130 pixels to the right. The shift is
    // relative to the present place, so a second run would move it further.
    if (TWindow* left = GetChildWindow("leftpanel", -1))
      left->SetWindowPos(left->GetRect().left + kLeftPanelShift, left->GetRect().top);
  }
  TWindow* mode = GetChildWindow("gamemode", -1);
  mGameMode = mode ? mode->GetCast<TText>() : nullptr;
  UpdateText();
  UpdateButtons();
}

void THiscore::Show(TWindow* w, bool shown)
{
  if (!w) return;
  unsigned flags = w->GetFlags();
  w->SetFlags(shown ? (flags | unsigned(kEnabled)) : (flags & ~unsigned(kEnabled)));
}

void THiscore::Show(const char* name, bool shown)
{
  Show(GetChildWindow(name, -1), shown);
}

void THiscore::SetText(const char* name, const str& text)
{
  TWindow* w = GetChildWindow(name, -1);
  if (TText* t = w ? w->GetCast<TText>() : nullptr) t->SetText(text);
}

void THiscore::HideAllText()
{
  for (int i = 0; i < kRows; ++i)
  {
    Show(mNames[i], false);
    Show(mScores[i], false);
    Show(mRanks[i], false);
    Show(mBadges[i], false);
  }
  for (const char* name : kHiddenTexts) Show(name, false);
}

void THiscore::UpdateText()
{
  HideAllText();
  bool localOnly = TPlatform::IsEnabled(kLocalOnlyKey);
  TSettings* settings = TSettings::GetInstance();
  int mode = settings ? settings->GetCurrentGameMode() : -1;
  // Without settings the mode is -1; a mode outside 0 to 3 gives an empty title instead of reading
  // past the labels.
  if (mGameMode) mGameMode->SetText(mode >= 0 && mode < kGameModes ? Label(kModeLabels[mode]) : str());

  if (localOnly)
  {
    Show("rightpanel", false);
    Show("rightpanelsmall", false);
  }
  else
  {
    Show("rightpanel", mState == kLocalShown);
    Show("rightpanelsmall", mState != kLocalShown);
  }
  if (mState == kLocalShown || mState == kServerShown) UpdateScoresTable();

  if (mState == kLocalShown)
  {
    if (ScoreAvailable())
    {
      Show("eligible", true);
      Show("eligibleasterisk", true);
    }
    Show("info", true);
  }
  else if (mState == kServerShown)
  {
    char name[kNameBytes] = "";
    if (mHiscores && mHiscores->GetCategoryName(mCategory, name, sizeof name))
      SetText("category", Shown(HiscoreBufferText(name)));
    Show("category", true);
    // The general hint is shown first and gives way below to a submission's result or to the
    // player's own rank.
    Show("yourrankglobalinfo", true);
    if (mResult == kEntered || mResult == kNotEntered)
    {
      Show(mResult == kEntered ? "congratulations" : "dnq", true);
      Show("yourrankglobalinfo", false);
    }
    int rank = 0;
    if (mHiscores && mHiscores->GetUserBestScore(THbHiscores::kServerRow, nullptr, &rank, nullptr, 0))
    {
      SetText("yourrank", Label("yourrank", str::getFormatted("%d", rank)));
      Show("yourrank", true);
      Show("yourrankglobalinfo", false);
    }
  }
  if (mState == kNamesRequested || mState == kScoresRequested) Show("server", true);
  if (mState == kFailed)
  {
    SetText("error", Shown(mErrorText));
    Show("error", true);
  }
  // Has to stay last: the local state above has already switched these texts on.
  if (localOnly)
  {
    Show("info", false);
    Show("eligible", false);
    Show("eligibleasterisk", false);
  }
}

void THiscore::UpdateScoresTable()
{
  bool localOnly = TPlatform::IsEnabled(kLocalOnlyKey);
  bool local = mState != kServerShown;
  int count = mHiscores ? mHiscores->GetScoreCount(local) : 0;
  TWindow* down = GetChildWindow("scrolldown", -1);
  if (!local)
  {
    if (!localOnly) Show("global", true);
    // The scroll buttons move mFirstRow without a check, and it is brought into range here. With
    // 12 scores a start of 20 becomes 7; with 3 scores the minimum is -2, which is raised to 0.
    mFirstRow = std::max(std::min(mFirstRow, count - 5), 0);
    Show("scrollup", mFirstRow > 0);
    bool more = count > mFirstRow + kRows;
    Show(down, more);
    // The click that reached the end was made on this button, so it is told that the pointer has
    // left when it disappears.
    if (!more && down) down->OnMouseLeave();
  }
  else
  {
    if (!localOnly) Show("local", true);
    if (localOnly) Show("topplayers", true);
    Show("scrollup", false);
    Show(down, false);
    if (down) down->OnMouseLeave();
    mFirstRow = 0;
  }
  for (int i = 0; i < kRows && mFirstRow + i < count; ++i) FillRow(i, local, mFirstRow + i);
}

void THiscore::FillRow(int line, bool local, int row)
{
  int rank = 0, score = 0;
  bool anonymous = false;
  char name[kNameBytes] = "";
  char data[kNameBytes] = "";
  // A row that cannot be read stays hidden, since UpdateText has hidden all rows before.
  if (!mHiscores || !mHiscores->GetScore(local, row, &rank, name, sizeof name, &anonymous, &score, data, sizeof data))
    return;
  if (TText* text = mNames[line])
  {
    Show(text, true);
    text->SetText(Shown(HiscoreBufferText(name)));
    // A long name gets smaller letters until it fits its place.
    int height = kFirstNameHeight;
    TTextGraphic* graphic = text->GetGraphic();
    // Tries the present size first, then 19, 18 and so on, measuring after each step. The stop at
    // 1 ends the loop for a name that fits at no size; without a graphic the name stays as it is.
    for (;;)
    {
      TRect bounds = {0, 0, 0, 0};
      text->GetTextBounds(&bounds);
      bool fits = bounds.right < int(text->GetWindowWidth()) && bounds.top >= 0 &&
                  bounds.bottom <= int(text->GetWindowHeight());
      if (fits || !graphic || height <= 1) break;
      --height;
      graphic->SetLineHeight(unsigned(height));
    }
  }
  if (TText* text = mScores[line])
  {
    text->SetText(str::getFormatted("%d", score));
    Show(text, true);
  }
  if (TText* text = mRanks[line])
  {
    Show(text, true);
    text->SetText(str::getFormatted("%d.", rank));
  }
  // A badge needs a score that is not anonymous, and neither of the two settings may be on.
  bool badge = !anonymous && !TPlatform::IsEnabled(kLocalOnlyKey) && !TPlatform::IsEnabled(kAnonymousKey);
  Show(mBadges[line], badge);
}

void THiscore::UpdateButtons()
{
  if (TWindowScript* script = Script()) script->DoLuaString(kUpdateButtonsText, -1, 0);
}

bool THiscore::ScoreAvailable()
{
  // The outputs are null because only the answer counts: whether there is such a score.
  return mHiscores && mHiscores->GetUserBestScore(THbHiscores::kEligibleLocal, nullptr, nullptr, nullptr, 0);
}

void THiscore::LaunchPrivacyPolicy()
{
  OpenAddress(kPrivacyAddressKey);
}

void THiscore::LaunchHollenby()
{
  OpenAddress(kHomeAddressKey);
}

// Steps round the four modes: from 3 a step of 1 gives 4 and so 0, from 0 a step of -1 gives 3.
// The mode is stored before UpdateText, which reads it back from the settings. Server scores are
// requested anew, local ones only redrawn.
void THiscore::ChangeGameMode(int step)
{
  mFirstRow = 0;
  TSettings* settings = TSettings::GetInstance();
  int mode = (settings ? settings->GetCurrentGameMode() : 0) + step;
  if (mode < 0) mode = kGameModes - 1;
  if (mode >= kGameModes) mode = 0;
  if (settings) settings->SetCurrentGameMode(mode);
  if (mState == kServerShown)
  {
    mState = kScoresRequested;
    if (mHiscores) mHiscores->RequestScores(mCategory);
  }
  mResult = kNoResult;
  UpdateText();
  UpdateButtons();
}

void THiscore::ChangeCategory(int step)
{
  mFirstRow = 0;
  int count = mHiscores ? mHiscores->GetCategoryCount() : 0;
  // With 3 categories, a step back from 0 leads to 2 and a step on from 2 leads to 0.
  mCategory += step;
  if (mCategory < 0) mCategory = count - 1;
  if (mCategory >= count) mCategory = 0;
  mState = kScoresRequested;
  if (mHiscores) mHiscores->RequestScores(mCategory);
  UpdateText();
  UpdateButtons();
}

bool THiscore::OnMessage(TMessage* message)
{
  if (!message || message->GetType() != TMessage::kButtonPress) return false;
  const str& name = message->GetName();
  if (name == "gamemodeleft" || name == "gamemoderight")
  {
    // Ignored while a request runs and after a failure: the mode changes only while a table is on
    // show.
    if (mState != kLocalShown && mState != kServerShown) return false;
    ChangeGameMode(name == "gamemodeleft" ? -1 : 1);
    return true;
  }
  if (name == "categoryleft" || name == "categoryright")
  {
    ChangeCategory(name == "categoryleft" ? -1 : 1);
    return true;
  }
  if (name == "view")
  {
    mFirstRow = 0;
    // Drops the result of an earlier submission, so its message does not appear again. The
    // category information is requested first; OnTaskAnimate asks for the scores once it has
    // arrived.
    mResult = kNoResult;
    mState = kNamesRequested;
    if (mHiscores) mHiscores->RequestCategoryInformation();
    UpdateText();
    UpdateButtons();
  }
  else if (name == "viewlocal")
  {
    mFirstRow = 0;
    mState = kLocalShown;
    UpdateText();
    UpdateButtons();
  }
  else if (name == "scrollup")
  {
    mFirstRow -= kRows;
    UpdateText();
  }
  else if (name == "scrolldown")
  {
    mFirstRow += kRows;
    UpdateText();
  }
  else if (name == "submit")
  {
    OpenSubmitDialog();
  }
  // Also reached by the buttons handled just above, so false does not mean that the name was
  // unknown.
  return false;
}

bool THiscore::OnTaskAnimate()
{
  if ((mState != kNamesRequested && mState != kScoresRequested) || !mHiscores) return true;
  char message[kMessageBytes] = "";
  bool entered = false;
  int status = mHiscores->GetServerRequestStatus(message, sizeof message, &entered);
  TWindowManager* windows = TWindowManager::GetInstance();
  // Status 2 is a failure with its text in message, and 0 is completion. With any other value the
  // state stays, and the next call asks again.
  if (status == 2)
  {
    mErrorText = message;
    mState = kFailed;
    UpdateText();
    UpdateButtons();
    if (windows) windows->InvalidateScreen();
  }
  else if (status == 0)
  {
    if (mState == kNamesRequested)
    {
      // No new text is needed here: both request states show "server".
      mState = kScoresRequested;
      mHiscores->RequestScores(mCategory);
    }
    else
    {
      mState = kServerShown;
      UpdateText();
      UpdateButtons();
      if (windows) windows->InvalidateScreen();
    }
  }
  return true;
}

// Takes the same way as "view" but sets the result, so that UpdateText can show "congratulations"
// or "dnq" once the scores have arrived.
void THiscore::SubmissionDone(bool entered)
{
  mState = kNamesRequested;
  if (mHiscores) mHiscores->RequestCategoryInformation();
  mResult = entered ? kEntered : kNotEntered;
  UpdateText();
  UpdateButtons();
}

void THiscore::OpenSubmitDialog()
{
  TWindowManager* windows = TWindowManager::GetInstance();
  if (!windows) return;
  THiscoreSubmit* dialog = new THiscoreSubmit(this);
  dialog->SetName("hiscoresubmit");
  // The globals are set up before the script runs, so that it can use them, and SwitchModes waits
  // until the script has run on the dialog.
  dialog->SetupGlobals();
  windows->PushModal(dialog);
  windows->RunScript(dialog, kSubmitScript);
  dialog->SwitchModes(false);
}
