// Window messages: dispatch order, ownership along their road, and their script form.
#include "core/ui/message.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ui/luabinding.h"
#include "core/ui/modalwindow.h"
#include "core/lua/script.h"
#include "core/ui/windowscript.h"
#include "lua.h"
#include "../windowfixture.h"

namespace {

// Shared by all tests in the process, so a test sets it to 0 before it creates the messages it
// counts.
int gDeleted = 0;

// Makes the end of a message visible, so a test can tell who deleted it and when by reading the
// counter between steps.
class TCounted : public TMessage
{
public:
  TCounted(int type, const char* name) : TMessage(type, name) {}
  ~TCounted() override { ++gDeleted; }
};

// Posts a further message when it sees the first one.
class TPoster : public TProbe
{
public:
  using TProbe::TProbe;
  bool OnMessage(TMessage* m) override
  {
    TProbe::OnMessage(m);
    // Posts in the middle of a dispatch, which the queue has to bear. Without mManager the probe
    // just logs.
    if (m->GetName() == "first" && mManager) mManager->PostWindowMessage(new TCounted(0, "late"));
    return true;
  }
};

// Borrowed from the script: the message stays with the Lua value that was passed, so this pointer
// is good as long as that value lives.
TMessage* gSeen = nullptr;
TLuaTable* gTable = nullptr;
TMessage* MakeMessage(int type, str name)
{
  // The new message passes to the script, whose collector deletes it later.
  return new TCounted(type, name.c_str());
}
void TakeMessage(TMessage* m)
{
  gSeen = m;
}
void TakeTable(TLuaTable* t)
{
  gTable = t;
}

std::string Eval(TScript& host, const char* expression)
{
  // The conversion happens in Lua, so nil and booleans come back as text too, unlike with
  // lua_tostring on the raw value.
  host.DoLuaString((std::string("_r = tostring(") + expression + ")").c_str());
  lua_State* L = host.GetState();
  lua_getglobal(L, "_r");
  std::string r = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
  lua_pop(L, 1);
  return r;
}

}  // namespace

TEST(TMessage, DispatchedInOrderAndDeletedWhenHandled)
{
  std::vector<std::string> log;
  TWindowRun run;
  gDeleted = 0;
  TPoster* probe = new TPoster(&log, "p");
  probe->mTakeMessages = true;
  probe->mManager = run.wm;
  run.screen->AdoptChild(probe, false);
  // Messages without a target go to the focus window.
  run.wm->SetFocusWindow(probe);
  run.wm->PostWindowMessage(new TCounted(TMessage::kButtonPress, "first"));
  run.wm->PostWindowMessage(new TCounted(TMessage::kUserMessageBase, "second"));
  run.wm->PostWindowMessage(new TCounted(TMessage::kGeneric, "third"));
  EXPECT_EQ(run.wm->GetQueuedMessageCount(), 3u);
  run.wm->DispatchMessages();
  // The late message was posted while the first was being handled. It queues behind the other two,
  // yet the same DispatchMessages call still delivers it.
  EXPECT_EQ(log, (std::vector<std::string>{"p msg:3:first", "p msg:1000:second", "p msg:0:third",
                                           "p msg:0:late"}));
  // Three posted here and one by the probe. The handler deletes none of them, so the manager does
  // it after delivery.
  EXPECT_EQ(gDeleted, 4);
  EXPECT_EQ(run.wm->GetQueuedMessageCount(), 0u);
}

TEST(TMessage, NobodyTakesItSoItIsDeleted)
{
  TWindowRun run;
  // Without a script layer, which would take them.
  TWindowScript* script = run.wm->GetScript();
  run.wm->AttachWindowScript(nullptr);
  gDeleted = 0;
  // This probe takes no messages, so even the one aimed at it is left over.
  TProbe* probe = new TProbe(nullptr, "p");
  run.screen->AdoptChild(probe, false);
  run.wm->PostWindowMessage(new TCounted(TMessage::kGeneric, "untaken"));
  TCounted* targeted = new TCounted(TMessage::kGeneric, "targeted");
  targeted->SetTarget(probe);
  run.wm->PostWindowMessage(targeted);
  run.wm->DispatchMessages();
  EXPECT_EQ(gDeleted, 2);
  if (script)
  {
    // The script layer owns what reaches it: the collector deletes it once the script
    // drops it.
    run.wm->AttachWindowScript(script);
    run.wm->PostWindowMessage(new TCounted(TMessage::kGeneric, "queued"));
    run.wm->DispatchMessages();
    // The message has reached the script and sits in gMessageQueue, so the count stays at 2.
    EXPECT_EQ(gDeleted, 2);
    script->DoLuaString("gMessageQueue = {}");
    // A threshold of 0 makes Lua collect at once, so the check below need not wait for a later
    // cycle.
    lua_setgcthreshold(script->GetState(), 0);
    EXPECT_EQ(gDeleted, 3);
    // Back to the count before this block, so the last check expects 3 whether or not there was a
    // script layer.
    gDeleted = 2;
  }

  // Without any window at all.
  TWindowRun bare(false);
  bare.wm->PostWindowMessage(new TCounted(TMessage::kGeneric, "lost"));
  bare.wm->DispatchMessages();
  EXPECT_EQ(gDeleted, 3);
}

TEST(TMessage, TargetScheduledForDestructionFallsBackToTheFocus)
{
  std::vector<std::string> log;
  TWindowRun run;
  TProbe* focus = new TProbe(&log, "focus");
  focus->mTakeMessages = true;
  TProbe* doomed = new TProbe(&log, "doomed");
  doomed->mTakeMessages = true;
  TProbe* inside = new TProbe(&log, "inside");
  // The target is a child of the doomed window, so the manager has to notice that a window above
  // the target is going away.
  doomed->AdoptChild(inside, false);
  run.screen->AdoptChild(focus, false);
  run.screen->AdoptChild(doomed, false);
  run.wm->SetFocusWindow(focus);
  TMessage* m = new TMessage(TMessage::kGeneric, "to inside");
  m->SetTarget(inside);
  run.wm->PostWindowMessage(m);
  // The message is already queued when its target leaves the screen, so the choice of receiver
  // falls at dispatch and not at posting.
  run.screen->OrphanChild(doomed);
  run.wm->SafeDestroyWindow(doomed);
  run.wm->DispatchMessages();
  EXPECT_EQ(log, (std::vector<std::string>{"focus msg:0:to inside"}));
}

TEST(TMessage, QuitNowEndsTheProgram)
{
  TWindowRun run;
  run.wm->PostWindowMessage(new TMessage(TMessage::kQuitNow, ""));
  run.wm->DispatchMessages();
  TEvent e = {};
  // Dispatching kQuitNow puts a quit event into the platform's event queue, where the main loop
  // finds it.
  ASSERT_TRUE(run.data->GetEvent(&e));
  EXPECT_EQ(e.type, unsigned(TEvent::kEvQuit));
}

TEST(TMessage, ScriptBoxes)
{
  TScript host;
  lua_State* L = host.GetState();
  // The metatable has to exist before the first box is pushed, since it provides the fields, the
  // deletion and the type check in FromLua.
  TMessage::CreateMetatable(L);
  gDeleted = 0;
  lua_pushstring(L, "m");
  TMessage::PushBox(L, new TCounted(TMessage::kButtonPress, "ok"));
  lua_settable(L, LUA_GLOBALSINDEX);
  EXPECT_EQ(Eval(host, "m.type"), "3");
  EXPECT_EQ(Eval(host, "m.name"), "ok");
  EXPECT_EQ(Eval(host, "m.target"), "nil");
  // An unknown field reads as nil and raises no error.
  EXPECT_EQ(Eval(host, "m.other"), "nil");
  lua_getglobal(L, "m");
  TMessage* held = TMessage::FromLua(L, -1);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->GetName(), "ok");
  // The global m still refers to the box, so taking it off the stack leaves the message alive.
  lua_pop(L, 1);
  // The box owns its message: collected, it deletes it.
  host.DoLuaString("m = nil");
  lua_setgcthreshold(L, 0);
  EXPECT_EQ(gDeleted, 1);

  // Only a userdata carrying the message metatable unboxes.
  lua_newuserdatabox(L, held);
  EXPECT_EQ(TMessage::FromLua(L, -1), nullptr);
  lua_pushnil(L);
  EXPECT_EQ(TMessage::FromLua(L, -1), nullptr);
  lua_pushnumber(L, 5);
  EXPECT_EQ(TMessage::FromLua(L, -1), nullptr);
  // Clears the three values pushed for the refusals above.
  lua_settop(L, 0);
}

TEST(TMessage, BindingConversions)
{
  TScript host;
  lua_State* L = host.GetState();
  TMessage::CreateMetatable(L);
  gDeleted = 0;
  lua_pushstring(L, "Make");
  lua_pushdirectclosure(L, &MakeMessage, 0);
  lua_settable(L, LUA_GLOBALSINDEX);
  lua_pushstring(L, "Take");
  lua_pushdirectclosure(L, &TakeMessage, 0);
  lua_settable(L, LUA_GLOBALSINDEX);
  lua_pushstring(L, "TakeTable");
  lua_pushdirectclosure(L, &TakeTable, 0);
  lua_settable(L, LUA_GLOBALSINDEX);

  // Make wraps its result in a box and Take unwraps it again, so gSeen is the message that made
  // still owns.
  host.DoLuaString("made = Make(7, 'edit') Take(made)");
  ASSERT_NE(gSeen, nullptr);
  EXPECT_EQ(gSeen->GetType(), 7);
  EXPECT_EQ(gSeen->GetName(), "edit");
  host.DoLuaString("Take(nil)");
  EXPECT_EQ(gSeen, nullptr);
  // An object of the wrong kind arrives as null, be it a plain userdata or, where newproxy is
  // missing, a table.
  host.DoLuaString("Take(newproxy and newproxy() or {})");
  EXPECT_EQ(gSeen, nullptr);

  host.DoLuaString("TakeTable({5, 6})");
  ASSERT_NE(gTable, nullptr);
  EXPECT_DOUBLE_EQ(gTable->GetNumber(2, 0), 6);
  // The wrapper lives until the script next runs.
  host.DoLuaString("x = 1");
  host.DoLuaString("TakeTable(12)");
  EXPECT_EQ(gTable, nullptr);
  host.DoLuaString("made = nil");
  lua_setgcthreshold(L, 0);
  // One deletion for one message: passing it to Take did not change its owner.
  EXPECT_EQ(gDeleted, 1);
}

TEST(TMessage, ScriptPostedMessagesComeBackAsTheSameValue)
{
  TScript host;
  lua_State* L = host.GetState();
  TMessage::CreateMetatable(L);
  gDeleted = 0;
  lua_pushstring(L, "m");
  TMessage::PushBox(L, new TCounted(TMessage::kUserMessageBase + 1, "mine"));
  lua_settable(L, LUA_GLOBALSINDEX);
  lua_getglobal(L, "m");
  TLuaMessageWrapper* wrapper = new TLuaMessageWrapper(L, -1);
  // The wrapper holds its own reference to the value, so the stack slot can go.
  lua_pop(L, 1);
  // The user message base is 1000, and the script's message was made with one more.
  EXPECT_EQ(wrapper->GetType(), 1001);
  EXPECT_EQ(wrapper->GetName(), "mine");
  EXPECT_TRUE(wrapper->IsKindOf(TMessage::ClassId()));
  EXPECT_STREQ(wrapper->GetTypeName(), "TLuaMessageWrapper");
  // Queued, it keeps the script's value alive although the script dropped it.
  host.DoLuaString("keep = m m = nil");
  host.DoLuaString("m = nil");
  lua_setgcthreshold(L, 0);
  EXPECT_EQ(gDeleted, 0);

  TMessage::PushScriptValue(L, wrapper);  // hands back the very value, deletes the wrapper
  lua_setglobal(L, "back");
  EXPECT_EQ(Eval(host, "back == keep"), "true");
  host.DoLuaString("back = nil keep = nil");
  lua_setgcthreshold(L, 0);
  // With the wrapper gone and both globals cleared, nothing refers to the box, and its message is
  // deleted exactly once.
  EXPECT_EQ(gDeleted, 1);
  EXPECT_EQ(lua_gettop(L), 0);
}
