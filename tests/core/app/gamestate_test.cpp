// The game-state channel: handlers see changes first, the "mute" rule, counting keys,
// the script globals, and the handlers deleted with the channel.
#include "core/app/gamestate.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ui/windowscript.h"
#include "lua.h"
#include "mac/soundmanager.h"
#include "../windowfixture.h"

namespace {

// Lives outside the handlers because the channel deletes them, and the count is read after that.
struct THandlerLog
{
  std::vector<std::string> sets;
  int deleted = 0;
};

// Logs each change as "key=value", claims the key given as takes and answers "41" for the key
// given as rewrites. The log is not owned and must outlive the handler, whose destructor still
// writes to it.
class TRecordingHandler : public TGameStateHandler
{
public:
  explicit TRecordingHandler(THandlerLog* log, const char* takes = "", const char* rewrites = "")
    : mLog(log), mTakes(takes), mRewrites(rewrites)
  {
  }
  ~TRecordingHandler() override { ++mLog->deleted; }
  bool OnSetState(const char* key, const char* value) override
  {
    mLog->sets.push_back(std::string(key) + "=" + value);
    // True claims the change, and handlers added later then do not hear of it.
    return mTakes == key;
  }
  const char* OnGetState(const char* key, const char* value) override
  {
    return mRewrites == key ? "41" : value;
  }
  bool QueryRestartMode() override { return mRestart; }

  THandlerLog* mLog;
  std::string mTakes;
  std::string mRewrites;
  bool mRestart = false;
};

// Deletes the channel ahead of the window run: a derived destructor's body runs before the base
// class is taken down.
struct TChannelRun : TWindowRun
{
  // ScriptGlobals has deleted the channel itself by this point. That works because the pointer is
  // null again after a deletion, and deleting null does nothing.
  ~TChannelRun() { delete TGameStateData::mGameState; }
};

}  // namespace

TEST(TGameState, NeedsThePlatform)
{
  EXPECT_EQ(TGameState::GetInstance(), nullptr);
  // The free function must cope with there being no channel.
  SetState("x", "1");  // nothing happens
  TChannelRun run;
  TGameState* state = TGameState::GetInstance();
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(TGameState::GetInstance(), state);
}

TEST(TGameState, StoresCountsAndReads)
{
  TChannelRun run;
  TGameState* state = TGameState::GetInstance();
  EXPECT_EQ(state->GetState("never"), "");
  // A leading "++" adds one to the stored number and ignores the value passed. A key that was
  // never set counts from 0, so the two calls give "1" and then "2".
  state->SetState("++level", "ignored");
  EXPECT_EQ(state->GetState("level"), "1");
  state->SetState("++level", "ignored");
  EXPECT_EQ(state->GetState("level"), "2");
  state->SetState("score", 120);
  EXPECT_EQ(state->GetState("score"), "120");
  SetState("free", "yes");
  EXPECT_EQ(state->GetState("free"), "yes");
  EXPECT_FALSE(state->QueryRestartMode());
  EXPECT_FALSE(state->QueryJumpToMenu());
  EXPECT_FALSE(state->QueryMuteGame());
}

TEST(TGameState, HandlersSeeChangesFirstAndGoWithTheChannel)
{
  THandlerLog first, second;
  {
    TChannelRun run;
    TGameState* state = TGameState::GetInstance();
    // Added first, this handler is asked first. It claims "secret" and rewrites what is read for
    // "count".
    TRecordingHandler* taker = new TRecordingHandler(&first, "secret", "count");
    TGameState::AddHandler(taker);
    TGameState::AddHandler(new TRecordingHandler(&second));
    state->SetState("open", "1");
    state->SetState("secret", "2");
    EXPECT_EQ(first.sets, (std::vector<std::string>{"open=1", "secret=2"}));
    EXPECT_EQ(second.sets, (std::vector<std::string>{"open=1"}));
    // The change was stored before the handlers heard of it.
    EXPECT_EQ(state->GetState("secret"), "2");

    // A rewritten read is what "++" counts from.
    state->SetState("count", "7");
    // 7 was stored, but readers get the handler's 41, so the increment below is announced as 42
    // and not as 8.
    EXPECT_EQ(state->GetState("count"), "41");
    state->SetState("++count", "");
    EXPECT_EQ(first.sets.back(), "count=42");

    EXPECT_FALSE(state->QueryRestartMode());
    // One handler's yes is enough, as the second still answers no.
    taker->mRestart = true;
    EXPECT_TRUE(state->QueryRestartMode());
    EXPECT_EQ(first.deleted, 0);
  }
  // The end of the block deleted the channel, which took both handlers with it.
  EXPECT_EQ(first.deleted, 1);
  EXPECT_EQ(second.deleted, 1);
  EXPECT_EQ(TGameStateData::mGameState, nullptr);
  EXPECT_TRUE(TGameStateData::mHandlers.empty());
}

TEST(TGameState, MuteSilencesAndRestoresTheSound)
{
  THandlerLog log;
  TChannelRun run;
  ASSERT_TRUE(run.platform->InitSound());
  TSoundManager* sound = run.platform->GetSoundManager();
  ASSERT_NE(sound, nullptr);
  sound->SetVolume(0.8f);
  TGameState* state = TGameState::GetInstance();
  state->SetState(TGameState::kMute, "1");
  EXPECT_FLOAT_EQ(sound->GetVolume(-1), 0.0f);
  EXPECT_TRUE(state->QueryMuteGame());
  // A repeated "1" must not save the muted volume of 0 as the one to restore, or the "0" below
  // would bring back silence instead of 0.8.
  state->SetState(TGameState::kMute, "1");
  EXPECT_FLOAT_EQ(sound->GetVolume(-1), 0.0f);
  state->SetState(TGameState::kMute, "0");
  EXPECT_FLOAT_EQ(sound->GetVolume(-1), 0.8f);
  EXPECT_FALSE(state->QueryMuteGame());

  // A handler that takes "mute" leaves the volume alone; the stored value still answers.
  TGameState::AddHandler(new TRecordingHandler(&log, "mute"));
  state->SetState(TGameState::kMute, "1");
  EXPECT_FLOAT_EQ(sound->GetVolume(-1), 0.8f);
  // Claiming the key stops the volume change but not the storing, and the query reads the stored
  // value.
  EXPECT_TRUE(state->QueryMuteGame());
}

TEST(TGameState, ScriptGlobals)
{
  TChannelRun run;
  // The script functions need a script layer, so one is attached if the run has none yet.
  if (!run.wm->GetScript()) run.wm->AttachWindowScript(new TWindowScript(nullptr));
  TWindowScript* script = run.wm->GetScript();
  TGameState* state = TGameState::GetInstance();
  script->DoLuaString("_SetState('level', '3') v = GetState('level') m = QueryMuteGame() "
                      "r = QueryRestartMode() j = QueryJumpToMenu()");
  EXPECT_EQ(state->GetState("level"), "3");
  lua_State* L = script->GetState();
  lua_getglobal(L, "v");
  EXPECT_STREQ(lua_tostring(L, -1), "3");
  lua_getglobal(L, "m");
  EXPECT_TRUE(lua_isboolean(L, -1));
  // Drops the two values that lua_getglobal pushed.
  lua_settop(L, 0);

  // Bindings of a deleted channel raise a script error instead of reaching it.
  delete state;
  testing::internal::CaptureStderr();
  script->DoLuaString("v = GetState('level')");
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("deleted object"), std::string::npos) << log;
}
