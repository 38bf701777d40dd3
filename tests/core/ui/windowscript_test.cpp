#include "core/ui/windowscript.h"

#include <list>
#include <string>

#include <gtest/gtest.h>

#include "core/ui/button.h"
#include "core/io/file.h"
#include "core/app/gamestate.h"
#include "core/lua/luaobjectwrapper.h"
#include "core/ui/message.h"
#include "core/ui/modalwindow.h"
#include "core/base/tasklist.h"
#include "lua.h"
#include "../windowfixture.h"

namespace {

// A platform with its script layer, script files in memory and the screen as the bottom
// modal; the script's coroutine is resumed by passes of the platform task list.
struct TScriptRun : TWindowRun
{
  TScriptRun() { script = wm->GetScript(); }

  void File(const std::string& name, const std::string& text)
  {
    files.push_back(text);
    TFile::AddMemoryFile(name.c_str(), &files.back()[0], unsigned(files.back().size()));
  }
  // Runs a text with the screen as current window; a text returning a function starts
  // the script's coroutine.
  void Run(const std::string& text)
  {
    testing::internal::CaptureStderr();
    wm->DoLuaString(wm->GetTopModalWindow(), text.c_str());
    log += testing::internal::GetCapturedStderr();
  }
  // One pass of the platform task list after ms milliseconds, then an idle event.
  void Pass(unsigned ms = 0)
  {
    time->Advance(ms);
    platform->GetTaskList()->DoAll(TTask::kEventLoopPass);
    Event(TEvent::kEvIdle);
  }
  std::string Global(const char* name)
  {
    lua_State* L = script->GetState();
    lua_getglobal(L, name);
    std::string value = lua_isnil(L, -1) ? "nil" : lua_isboolean(L, -1) ? (lua_toboolean(L, -1) ? "true" : "false")
                                                                         : (lua_tostring(L, -1) ? lua_tostring(L, -1) : "?");
    lua_pop(L, 1);
    return value;
  }
  int Depth() { return int(wm->GetModalStack().size()); }
  TWindow* Find(const char* name) { return wm->GetTopModalWindow()->GetChildWindow(name, -1); }

  TWindowScript* script = nullptr;
  std::list<std::string> files;
  std::string log;
};

const char* const kDialog =
  "MakeDialog{\n"
  "  Window{ name = 'panel', x = 0, y = 0, w = 300, h = 200,\n"
  "    function() seenWidth = gDialogWidth; seenHeight = gDialogHeight end,\n"
  "    Text{ name = 'title', x = 0, y = 0, w = 300, h = 40, label = 'Hello' },\n"
  "    Button{ name = 'ok', x = 10, y = 100, w = 100, h = 30, close = true },\n"
  "    Button{ name = 'cancel', x = 150, y = 100, w = 100, h = 30, close = true, cancel = true },\n"
  "  }\n"
  "}\n"
  "RegisterHotkey( 'x', 'ok' )\n";

const char* const kMain =
  "return function()\n"
  "  result = DoModal( 'scripts/dialog.lua' )\n"
  "  done = true\n"
  "end";

}  // namespace

TEST(TWindowScript, StartUpScriptDefinesTheVocabulary)
{
  TScriptRun run;
  run.Run(
    "local c = Color( 255, 0, 0 ) colour = c[1] .. ',' .. c[2] .. ',' .. c[3] .. ',' .. c[4]\n"
    "local f = FColor( 0.5, 0.5, 0.5, 0.25 ) fcolour = f[1] .. ',' .. f[4]\n"
    "gDialogWidth = 400 local d = DistributeX( 3 ) spread = d[1] .. ',' .. d[2] .. ',' .. d[3]\n"
    "anchors = kCenter .. ',' .. kMax .. ',' .. kModalClosed .. ',' .. kSliderPageDown .. ',' .. kUserMessageBase\n"
    "ready = GetString( '#Ready' )\n"
    "tagged = TagHotKey( 'shift-s', 'Press start' )\n"
    "stripped, key = StripKeyFromLabel( '&Save' )\n"
    "plain, nokey = StripKeyFromLabel( 'Quit' )\n"
    "RegisterHotkey( nil, 'ok' )\n");
  EXPECT_EQ(run.log, "");
  EXPECT_EQ(run.Global("colour"), "1,0,0,1");
  EXPECT_EQ(run.Global("fcolour"), "0.5,0.25");
  EXPECT_EQ(run.Global("spread"), "100,200,300");
  EXPECT_EQ(run.Global("anchors"), "80000,160000,6,12,1000");
  EXPECT_EQ(run.Global("ready"), "Ready");
  EXPECT_EQ(run.Global("tagged"), "Pre<u>s</u>s start");
  EXPECT_EQ(run.Global("stripped"), "Save");
  EXPECT_EQ(run.Global("key"), "@S");
  EXPECT_EQ(run.Global("plain"), "Quit");
  EXPECT_EQ(run.Global("nokey"), "");
  EXPECT_EQ(run.Global("kPause"), "pause");
  EXPECT_EQ(run.Global("LUA_PATH"), "?;../?;../../?");
}

TEST(TWindowScript, DoModalWaitsForAClickOnItsCloseButton)
{
  TScriptRun run;
  run.File("scripts/dialog.lua", kDialog);
  run.Run(kMain);
  EXPECT_EQ(run.log, "");
  ASSERT_EQ(run.Depth(), 2);
  EXPECT_EQ(run.Global("seenWidth"), "300");
  EXPECT_EQ(run.Global("seenHeight"), "200");
  EXPECT_EQ(run.script->GetWaitState(), TWindowScript::kWaitingForMessage);
  // Nothing happens while the modal stays open.
  run.Pass(100);
  run.Pass(100);
  EXPECT_EQ(run.Global("done"), "nil");

  run.Click(20, 110);
  run.Event(TEvent::kEvIdle);  // the closed modal is deleted and announces itself
  EXPECT_EQ(run.Global("done"), "true");
  EXPECT_EQ(run.Global("result"), "ok");
  EXPECT_EQ(run.Depth(), 1);
}

// Program code that opens a modal through DoLuaString gets back at once with the modal
// open: the text is handed to the waiting first script, which waits for the modal in its
// place and runs the rest of the text once the modal has closed. The game's level window
// relies on it: the panel it opens stops the window's own task until the panel closes.
TEST(TWindowScript, DoModalFromProgramCodeReturnsAtOnce)
{
  TScriptRun run;
  run.File("scripts/dialog.lua", "MakeDialog{ Button{ name = 'ok', x = 10, y = 100, w = 100, h = 30, close = true } }");
  run.Run("return function() while true do WaitForMessage() end end");
  ASSERT_EQ(run.script->GetWaitState(), TWindowScript::kWaitingForMessage);
  testing::internal::CaptureStderr();
  run.script->DoLuaString("opened = DoModal( 'scripts/dialog.lua' ) after = true", -1, 0);
  run.log += testing::internal::GetCapturedStderr();
  EXPECT_EQ(run.log, "");
  ASSERT_EQ(run.Depth(), 2);
  EXPECT_NE(run.Find("ok"), nullptr);
  EXPECT_EQ(run.Global("after"), "nil");
  EXPECT_EQ(run.script->GetWaitState(), TWindowScript::kWaitingForMessage);
  run.Pass(100);
  EXPECT_EQ(run.Global("after"), "nil");

  run.Click(20, 110);
  run.Event(TEvent::kEvIdle);
  EXPECT_EQ(run.Depth(), 1);
  EXPECT_EQ(run.Global("after"), "true");
  EXPECT_EQ(run.Global("opened"), "ok");
  // The first script waits on as before.
  EXPECT_EQ(run.script->GetWaitState(), TWindowScript::kWaitingForMessage);
  EXPECT_EQ(run.log, "");
}

TEST(TWindowScript, KeysPressTheHotkeyAndCancelButtons)
{
  struct TCase
  {
    TEvent::EType type;
    int key;
    const char* result;
  } cases[] = {
    {TEvent::kEvKeyDown, 'x', "ok"},
    {TEvent::kEvChar, TEvent::kEscape, "cancel"},
  };
  for (const TCase& c : cases)
  {
    TScriptRun run;
    run.File("scripts/dialog.lua", kDialog);
    run.Run(kMain);
    ASSERT_EQ(run.Depth(), 2);
    run.Event(c.type, 0, 0, c.key);
    run.Event(TEvent::kEvIdle);
    EXPECT_EQ(run.Global("result"), c.result) << c.key;
    EXPECT_EQ(run.Depth(), 1);
  }
}

TEST(TWindowScript, LabelsAndButtonsAreFoundByName)
{
  TScriptRun run;
  run.File("scripts/dialog.lua", kDialog);
  run.Run(kMain);
  run.Run(
    "title = GetLabel( 'title' ) missing = GetLabel( 'nothing' ) panel = GetLabel( 'panel' )\n"
    "SetLabel( 'title', 'Changed' ) changed = GetLabel( 'title' )\n"
    "hidden = EnableWindow( 'ok', false ) absent = EnableWindow( 'nothing', true )\n");
  EXPECT_EQ(run.Global("title"), "Hello");
  EXPECT_EQ(run.Global("missing"), "nothing_is_not_found");
  EXPECT_EQ(run.Global("panel"), "panel_is_not_a_TText_window_or_TButton");
  EXPECT_EQ(run.Global("changed"), "Changed");
  EXPECT_EQ(run.Global("hidden"), "true");
  EXPECT_EQ(run.Global("absent"), "false");
  EXPECT_EQ(run.Find("ok")->GetFlags() & TWindow::kEnabled, 0u);
  // A hidden button is not hit: the click goes nowhere and the dialog stays.
  run.Click(20, 110);
  run.Event(TEvent::kEvIdle);
  EXPECT_EQ(run.Depth(), 2);
}

TEST(TWindowScript, MessagesWithoutAWaiterAreTakenNewestFirst)
{
  TScriptRun run;
  run.wm->OnScriptMessage(CreateNamedMessage(TMessage::kUserMessageBase, "first"), nullptr);
  run.wm->OnScriptMessage(CreateNamedMessage(TMessage::kUserMessageBase, "second"), nullptr);
  run.Run("return function() a = WaitForMessage().name b = WaitForMessage().name end");
  EXPECT_EQ(run.Global("a"), "second");
  EXPECT_EQ(run.Global("b"), "first");
}

TEST(TWindowScript, AMessageArrivingOutsideTheMessageWaitIsKept)
{
  TScriptRun run;
  run.Run(
    "return function()\n"
    "  Yield()\n"
    "  local m = WaitForMessage()\n"
    "  got = m and m.name\n"
    "end");
  ASSERT_TRUE(run.script->CoroutineActive());
  ASSERT_NE(run.script->GetWaitState(), TWindowScript::kWaitingForMessage);
  // The command cannot wait: it runs at once, while the message waits in the queue.
  run.Run("function LateCommand() ran = true end");
  lua_State* L = run.script->GetState();
  lua_getglobal(L, "LateCommand");
  TLuaFunction command(L);
  EXPECT_FALSE(run.script->OnMessage(CreateNamedMessage(TMessage::kUserMessageBase, "late"), &command));
  EXPECT_EQ(run.Global("ran"), "true");
  EXPECT_EQ(run.Global("got"), "nil");
  run.Pass();  // the task resumes the script out of its Yield
  EXPECT_EQ(run.Global("got"), "late");
}

TEST(TWindowScript, WaitsEndByTimerMessageOrCommand)
{
  TScriptRun run;
  run.Run("function Cmd() end");
  run.Run("return function() Pause( 100 ) paused = true m, c = HandleGetMessage() woke = m.name end");
  run.Pass(50);
  EXPECT_EQ(run.Global("paused"), "nil");
  run.Pass(50);
  EXPECT_EQ(run.Global("paused"), "true");
  // Without a delay only a message or a command wakes it; a command alone comes with
  // an empty command-only message.
  run.Pass(1000);
  EXPECT_EQ(run.Global("woke"), "nil");
  lua_State* L = run.script->GetState();
  lua_getglobal(L, "Cmd");
  TLuaFunction command(L);
  EXPECT_TRUE(run.script->OnMessage(nullptr, &command));
  EXPECT_EQ(run.Global("woke"), "");
}

TEST(TWindowScript, PauseForAKeyKeepsTheOtherMessages)
{
  TScriptRun run;
  run.Run("return function() Pause( 1000, true ) left = GetTimer() m = WaitForMessage() kept = m.name end");
  run.Pass(10);
  run.wm->OnScriptMessage(CreateNamedMessage(TMessage::kUserMessageBase, "other"), nullptr);
  EXPECT_EQ(run.Global("left"), "nil");
  run.wm->OnScriptMessage(CreateNamedMessage(TMessage::kPressAnyKey, "raw:a"), nullptr);
  EXPECT_EQ(run.Global("left"), "10");
  EXPECT_EQ(run.Global("kept"), "other");
}

TEST(TWindowScript, UnknownTypesCreateNothingAndLeaveTheTreeAlone)
{
  TScriptRun run;
  run.Run(
    "MakeDialog{ Window{ name = 'outer', w = 100, h = 100,\n"
    "  function() DoWindow{ typename = 'Nope', name = 'ghost' } end,\n"
    "  Window{ name = 'inner', w = 10, h = 10 } } }");
  EXPECT_EQ(run.log, "");
  EXPECT_EQ(run.script->GetWindowType("Nope"), 0);
  EXPECT_EQ(run.script->GetWindowType("Button"), TButton::ClassId());
  TWindow* outer = run.Find("outer");
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(run.Find("ghost"), nullptr);
  TWindow* inner = run.Find("inner");
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->GetParent(), outer);
  // Registering a name later defines its constructor.
  run.script->AddWindowType("Nope", TWindow::ClassId());
  run.Run("MakeDialog{ Nope{ name = 'ghost', w = 5, h = 5 } }");
  EXPECT_NE(run.Find("ghost"), nullptr);
}

TEST(TWindowScript, SwapToModalRebuildsAndCloseWindowReturnsAValue)
{
  TScriptRun run;
  run.File("scripts/dialog.lua", kDialog);
  run.File("scripts/other.lua", "MakeDialog{ Window{ name = 'second', w = 50, h = 50 } }");
  run.Run(
    "return function()\n"
    "  result = DoModal( 'scripts/dialog.lua' )\n"
    "end");
  ASSERT_NE(run.Find("ok"), nullptr);
  run.Run("SwapToModal( 'scripts/other.lua' )");
  run.Event(TEvent::kEvIdle);
  EXPECT_EQ(run.Depth(), 2);
  EXPECT_EQ(run.Find("ok"), nullptr);
  EXPECT_NE(run.Find("second"), nullptr);
  run.Run("CloseWindow( 'swapped' )");
  run.Event(TEvent::kEvIdle);
  run.Event(TEvent::kEvIdle);
  EXPECT_EQ(run.Global("result"), "swapped");
  EXPECT_EQ(run.Depth(), 1);
}

TEST(TWindowScript, SplashWithNothingToShowClosesItsModal)
{
  TScriptRun run;
  run.Run("return function() DisplaySplash( nil, nil, 100 ) splashed = true end");
  EXPECT_EQ(run.Global("splashed"), "true");
  EXPECT_EQ(run.Depth(), 1);
  // No movie player: a movie never starts and drawing goes on.
  run.Run("movie = StartMovie( 'intro.swf', true, false ) playing = IsMoviePlaying() StopMovie()");
  EXPECT_EQ(run.Global("movie"), "false");
  EXPECT_EQ(run.Global("playing"), "false");
  EXPECT_NE(run.log.find("intro.swf"), std::string::npos);
}

TEST(TWindowScript, PostedScriptMessagesComeBackAsTheSameValue)
{
  TScriptRun run;
  run.Run(
    "return function()\n"
    "  local m = CreateNamedMessage( kUserMessageBase + 1, 'mine' )\n"
    "  PostMessage( m )\n"
    "  local back = WaitForMessage()\n"
    "  same = ( back == m ) name = back.name kind = back.type target = back.target\n"
    "end");
  run.Event(TEvent::kEvIdle);
  EXPECT_EQ(run.Global("same"), "true");
  EXPECT_EQ(run.Global("name"), "mine");
  EXPECT_EQ(run.Global("kind"), "1001");
  EXPECT_EQ(run.Global("target"), "nil");
}

TEST(TWindowScript, StatesAndCloseRecordsOfOtherWaiters)
{
  TScriptRun run;
  run.Run("SetState( kPause, true ) SetState( kScore, 120 ) SetState( kMute, false )");
  EXPECT_EQ(std::string(TGameState::GetInstance()->GetState("pause").c_str()), "1");
  EXPECT_EQ(std::string(TGameState::GetInstance()->GetState("score").c_str()), "120");
  EXPECT_EQ(std::string(TGameState::GetInstance()->GetState("mute").c_str()), "0");
  // A modal's close message taken earlier by another waiter is found in gClosedWindows;
  // with deferQueue the wait leaves the queue alone and waits for a delivery.
  run.wm->OnScriptMessage(CreateNamedMessage(TMessage::kUserMessageBase, "queued"), nullptr);
  run.Run(
    "return function()\n"
    "  m = WaitForMessage( 1000, true ) deferred = m and m.name\n"
    "  m = WaitForMessage() fromQueue = m and m.name\n"
    "  gClosedWindows['      2a'] = true\n"
    "  WaitForCloseMessage( '      2a' )\n"
    "  closed = gClosedWindows['      2a'] == nil\n"
    "end");
  EXPECT_EQ(run.Global("deferred"), "nil");
  run.wm->OnScriptMessage(CreateNamedMessage(TMessage::kUserMessageBase, "delivered"), nullptr);
  EXPECT_EQ(run.Global("deferred"), "delivered");
  EXPECT_EQ(run.Global("fromQueue"), "queued");
  EXPECT_EQ(run.Global("closed"), "nil");
  run.Pass();
  EXPECT_EQ(run.Global("closed"), "true");
}

TEST(TWindowScript, WindowsFoundByNameAreMovedFocusedAndDestroyed)
{
  TScriptRun run;
  run.Run(
    "depth = GetWindowDepth()\n"
    "id = PushModal( 'box' )\n"
    "MakeDialog{ Window{ name = 'a', x = 10, y = 10, w = 100, h = 50, Window{ name = 'inner', w = 10, h = 10 } },\n"
    "  Window{ name = 'b', x = 0, y = 0, w = 20, h = 20 } }\n"
    "SetPosition( 'a', kCenter, kMax - 10 )\n"
    "SetFocus( 'b' )\n"
    "DestroyWindow( 'inner' ) DestroyWindow( 'box' )\n"
    "covered = GetWindowDepth()\n");
  EXPECT_EQ(run.log, "");
  EXPECT_EQ(run.Global("depth"), "1");
  EXPECT_EQ(run.Global("covered"), "2");
  EXPECT_EQ(run.Global("id").size(), 8u);
  TWindow* a = run.Find("a");
  ASSERT_NE(a, nullptr);
  // Centred in the 800 x 600 modal; 10 pixels above its bottom edge.
  EXPECT_EQ(a->GetRect().left, 350);
  EXPECT_EQ(a->GetRect().top, 590);
  EXPECT_EQ(run.wm->GetFocusWindow(), run.Find("b"));
  EXPECT_EQ(run.Find("inner"), nullptr);
  EXPECT_NE(run.wm->GetTopModalWindow(), nullptr);
  EXPECT_EQ(run.wm->GetTopModalWindow()->GetName(), str("box"));
  // The modal keeps its place but loses its contents.
  run.Run("ClearModalChildren()");
  EXPECT_EQ(run.Find("a"), nullptr);
  EXPECT_EQ(run.wm->GetTopModalWindow()->GetWindowWidth(), 0u);
  run.Run("DoPopModal( id ) after = GetWindowDepth()");
  EXPECT_EQ(run.Global("after"), "1");
}

// A screen script or a button command that never returns is stopped once its time is up
// (the fake clock moves at every reading), with the error in the log, and the program's
// windows and scripts go on.
TEST(TWindowScript, RunawayScreenScriptsAndButtonCommandsAreStopped)
{
  TScriptRun run;
  run.time->SetStepPerReading(100);
  const std::string stopped = "ran for more than 5 seconds and was stopped";

  run.File("scripts/spin.lua",
           "MakeDialog{ Button{ name = 'b', x = 0, y = 0, w = 50, h = 20, close = true } }\n"
           "while true do end\n");
  run.Run("return function() DoModal( 'scripts/spin.lua' ) done = true end");
  EXPECT_NE(run.log.find("assets/scripts/spin.lua:2: script (string) " + stopped), std::string::npos)
    << run.log;
  EXPECT_FALSE(run.script->CoroutineActive());

  run.log.clear();
  run.File("scripts/commands.lua",
           "MakeDialog{ Button{ name = 'spin', x = 0, y = 0, w = 50, h = 20,\n"
           "  command = function() while true do end end } }\n");
  run.Run("return function() DoModal( 'scripts/commands.lua' ) done = true end");
  ASSERT_NE(run.Find("spin"), nullptr);
  testing::internal::CaptureStderr();
  run.Click(10, 10);
  run.Event(TEvent::kEvIdle);
  run.log += testing::internal::GetCapturedStderr();
  EXPECT_NE(run.log.find("lua_resume ERROR: assets/scripts/commands.lua:2: script"), std::string::npos)
    << run.log;
  EXPECT_NE(run.log.find(stopped), std::string::npos) << run.log;
  EXPECT_EQ(run.Global("done"), "nil");

  // A command that cannot wait runs at once, under its own deadline.
  run.log.clear();
  run.Run("return function() Yield() end");
  ASSERT_NE(run.script->GetWaitState(), TWindowScript::kWaitingForMessage);
  run.Run("function Spin() while true do end end");
  lua_State* L = run.script->GetState();
  lua_getglobal(L, "Spin");
  TLuaFunction command(L);
  testing::internal::CaptureStderr();
  run.script->OnMessage(nullptr, &command);
  run.log += testing::internal::GetCapturedStderr();
  EXPECT_NE(run.log.find("Lua error: (string):1: script button command " + stopped), std::string::npos)
    << run.log;

  // The program goes on: scripts run, windows answer.
  run.log.clear();
  run.Run("after = GetWindowDepth()");
  EXPECT_EQ(run.log, "");
  EXPECT_EQ(run.Global("after"), std::to_string(run.Depth()));
  run.Pass(10);
  run.Click(10, 10);
}
