/*
 * Carries one hiscore submission from the script's form to the server and back. SetupGlobals gives
 * Lua the starting values, and the bound SubmitToServer keeps the entered data, starts the first
 * request and begins the animation that polls it. OnTaskAnimate then moves mPhase on from the
 * medals to the score, and finishes either by showing an error or by telling the owner and popping
 * the dialog. The entered data stays in members because the score request may only go out from a
 * later poll, after SubmitToServer has returned.
 */
#include "screens/hiscoresubmit.h"

#include "core/app/platform.h"
#include "core/ui/message.h"
#include "core/ui/text.h"
#include "core/ui/textedit.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "foundation/settings.h"
#include "foundation/userdata.h"
#include "lua.h"
#include "mac/debug.h"
#include "mac/hbhiscores.h"
#include "screens/hiscore.h"

namespace {

const int kAnimationMs = 20;
const int kMessageBytes = 512;
const char* const kMedalNameKey = "hbgamemedalname";
const char* const kSwitchModes = "SwitchModes";
// Named once because the destructor must clear exactly the global that SetupGlobals sets.
const char* const kPasswordGlobal = "gPassEdit";

// Null while there is no window manager or no script; callers check before touching Lua.
lua_State* ScriptState()
{
  TWindowManager* windows = TWindowManager::GetInstance();
  TWindowScript* script = windows ? windows->GetScript() : nullptr;
  return script ? script->GetState() : nullptr;
}

void SetGlobal(lua_State* L, const char* name, const str& value)
{
  lua_pushstring(L, name);
  lua_pushlstring(L, value.c_str(), value.length());
  lua_settable(L, LUA_GLOBALSINDEX);
}

// A plain char pointer passed as the value would choose this overload, since pointer to bool is a
// built-in conversion and pointer to str is not. Wrap text in str to get a Lua string.
void SetGlobal(lua_State* L, const char* name, bool value)
{
  lua_pushstring(L, name);
  lua_pushboolean(L, value);
  lua_settable(L, LUA_GLOBALSINDEX);
}

void SetGlobal(lua_State* L, const char* name, int value)
{
  lua_pushstring(L, name);
  lua_pushnumber(L, value);
  lua_settable(L, LUA_GLOBALSINDEX);
}

}  // namespace

THiscoreSubmit::THiscoreSubmit(THiscore* owner)
  : mOwner(owner), mHiscores(nullptr), mPhase(kMedalsSent), mRemember(false), mBinder(this)
{
  // Without settings the tables stay null, and each later use checks for that.
  if (TSettings* settings = TSettings::GetInstance()) mHiscores = settings->GetHiscores();
  mBinder("SubmitToServer", &THiscoreSubmit::SubmitToServer);
}

THiscoreSubmit::~THiscoreSubmit()
{
  // The bound Lua function calls into this object, so it has to go before the object does.
  mBinder.UnbindAll();
  // The remembered password lives no longer than its dialog.
  lua_State* L = ScriptState();
  if (L)
  {
    lua_pushstring(L, kPasswordGlobal);
    lua_pushnil(L);
    // Assigning nil removes the entry from the table of globals.
    lua_settable(L, LUA_GLOBALSINDEX);
  }
}

void THiscoreSubmit::SetupGlobals()
{
  lua_State* L = ScriptState();
  if (!L) return;
  TSettings* settings = TSettings::GetInstance();
  // Values, not source text: a quote or a control byte in a name stays a character.
  SetGlobal(L, "gNameEdit", settings ? settings->GetCurrentUserName() : str());
  str account, password;
  bool remembered = mHiscores && mHiscores->GetRememberedUserInfo(&account, &password);
  SetGlobal(L, "gAccountEdit", remembered ? account : str());
  SetGlobal(L, kPasswordGlobal, remembered ? password : str());
  SetGlobal(L, "gRemember", remembered);
  int score = 0;
  // A failed lookup gives 0, whatever it may have left in score.
  if (!mHiscores || !mHiscores->GetUserBestScore(THbHiscores::kEligibleLocal, &score, nullptr, nullptr, 0)) score = 0;
  SetGlobal(L, "gEligibleScore", score);
}

void THiscoreSubmit::SwitchModes(bool submitting)
{
  lua_State* L = ScriptState();
  TWindowManager* windows = TWindowManager::GetInstance();
  TWindowScript* script = windows ? windows->GetScript() : nullptr;
  if (!L || !script) return;
  // The stack height is noted here and restored on both ways out, so repeated calls leave nothing
  // behind on the Lua stack.
  int top = lua_gettop(L);
  lua_getglobal(L, kSwitchModes);
  if (!lua_isfunction(L, -1))
  {
    lua_settop(L, top);
    WriteDbg("The hiscore submission's script has no %s", kSwitchModes);
    return;
  }
  lua_pushboolean(L, submitting);
  script->PushWindow(this);
  script->RunFunction(1, 0);
  script->PopWindow();
  lua_settop(L, top);
}

void THiscoreSubmit::Show(const char* name, bool shown)
{
  TWindow* w = GetChildWindow(name, -1);
  if (!w) return;
  unsigned flags = w->GetFlags();
  w->SetFlags(shown ? (flags | unsigned(kEnabled)) : (flags & ~unsigned(kEnabled)));
}

bool THiscoreSubmit::OnMessage(TMessage* message)
{
  if (!message) return false;
  // Closing goes on to the modal base, which pops the dialog.
  if (message->GetType() != TMessage::kTextEditChanged) return TModalWindow::OnMessage(message);
  bool any = false;
  // One filled field is enough: an empty name with the account "a" still shows the submit button.
  for (const char* name : {"nameedit", "accountedit"})
  {
    TWindow* w = GetChildWindow(name, -1);
    TText* edit = w ? w->GetCast<TText>() : nullptr;
    if (edit && edit->GetText().length() > 0) any = true;
  }
  Show("submittoserver", any);
  if (!any)
  {
    // The button is told by hand that the pointer has left, as it may vanish from under it.
    if (TWindow* button = GetChildWindow("submittoserver", -1)) button->OnMouseLeave();
  }
  if (TWindowManager* windows = TWindowManager::GetInstance()) windows->InvalidateScreen();
  return true;
}

str THiscoreSubmit::MedalList()
{
  TUserData* user = TUserData::GetInstance();
  str list;
  if (!user) return list;
  for (int i = 1; i <= TUserData::kMedalCount; ++i)
  {
    // Medals count from 0 in the array but from 1 in the settings: mMedals[0] goes with the key
    // hbgamemedalname1. Only the value 1 counts as earned.
    if (user->mMedals[i - 1] != 1) continue;
    str name = TPlatform::GetConfig(str::getFormatted("%s%d", kMedalNameKey, i), str());
    list += str::getFormatted("<medal name='%s' per='type' type='gastrova_story'/>", name.c_str());
  }
  return list;
}

void THiscoreSubmit::SubmitToServer(str name, str account, str password, bool remember)
{
  mName = name;
  mAccount = account;
  mPassword = password;
  mRemember = remember;
  if (mHiscores)
  {
    // The account decides the route. With one, earned medals go first and the score follows from
    // OnTaskAnimate; without one, the score goes out under the plain name with an empty password,
    // and no medals are sent.
    if (mAccount.length() > 0)
    {
      str medals = MedalList();
      if (medals.length() > 0)
      {
        mHiscores->SubmitMedals(medals.c_str(), mAccount, mPassword, mRemember);
        mPhase = kMedalsSent;
      }
      else
      {
        mHiscores->SubmitScore(mAccount, mPassword, mRemember);
        mPhase = kScoreSent;
      }
    }
    else
    {
      mHiscores->SubmitScore(mName, str(), mRemember);
      // Needed because mPhase starts as kMedalsSent: left so, the end of this request would make
      // OnTaskAnimate send a second score, under the empty account.
      mPhase = kScoreSent;
    }
  }
  SwitchModes(true);
  StartWindowAnimation(kAnimationMs, true, true, false);
}

bool THiscoreSubmit::OnTaskAnimate()
{
  if (!mHiscores) return false;
  char message[kMessageBytes] = "";
  bool entered = false;
  int status = mHiscores->GetServerRequestStatus(message, sizeof message, &entered);
  // Status 2 is a failure, with its text in message. Returning false ends the polling; another
  // SubmitToServer starts it again.
  if (status == 2)
  {
    TWindow* w = GetChildWindow("submiterror", -1);
    if (TText* text = w ? w->GetCast<TText>() : nullptr) text->SetText(TTextEdit::ShownText(str(message), -1));
    Show("submiterror", true);
    Show("submitconnect", false);
    Show("submiterrorok", true);
    if (TWindowManager* windows = TWindowManager::GetInstance()) windows->InvalidateScreen();
    return false;
  }
  // 0 means finished; a status other than 0 and 2 is still under way and is polled again.
  if (status != 0) return true;
  // The end of the medals request is only half the work. The phase changes before the score is
  // sent, so the next 0 is taken as the end of the whole submission.
  if (mPhase == kMedalsSent)
  {
    mPhase = kScoreSent;
    mHiscores->SubmitScore(mAccount, mPassword, mRemember);
    return true;
  }
  // The owner hears the outcome before the dialog is popped, and no member is used after the pop.
  if (mOwner) mOwner->SubmissionDone(entered);
  if (TWindowManager* windows = TWindowManager::GetInstance()) windows->PopModal(GetIdText());
  return false;
}
