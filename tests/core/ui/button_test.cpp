/*
 * Builds buttons from Lua dialog text, drives them with injected mouse events or direct calls, and
 * checks their flags, image layers, sounds and messages. Each test makes its own TButtonRun, runs
 * a script on the top modal window and then looks the buttons up by name there. A press is a
 * sequence of down, move and up events, so the order of the events in a test is part of what it
 * checks. Messages wait in the window manager's queue, and what a script prints to stderr is
 * gathered in a log that some tests expect to be empty.
 */
#include "core/ui/button.h"

#include <fstream>
#include <iterator>
#include <list>
#include <string>

#include <gtest/gtest.h>

#include "core/io/file.h"
#include "core/ui/image.h"
#include "core/gfx/texture.h"
#include "core/ui/windowscript.h"
#include "mac/sound.h"
#include "lua.h"
#include "../windowfixture.h"

namespace {

struct TButtonRun : TWindowRun
{
  TButtonRun() { script = wm->GetScript(); }

  // Appends what the script prints to stderr to log, so several runs add up and one check at the
  // end covers them. Output caused by later events falls outside the capture.
  void Run(const std::string& text)
  {
    testing::internal::CaptureStderr();
    wm->DoLuaString(wm->GetTopModalWindow(), text.c_str());
    log += testing::internal::GetCapturedStderr();
  }
  void File(const std::string& name, const std::string& text)
  {
    // List elements stay where they are when more are added, so the pointer handed over below
    // remains valid after further calls.
    files.push_back(text);
    TFile::AddMemoryFile(name.c_str(), &files.back()[0], unsigned(files.back().size()));
  }
  std::string Global(const char* name)
  {
    lua_State* L = script->GetState();
    lua_getglobal(L, name);
    // lua_tostring gives null for a boolean as well as for nil, so both read as "nil" here. A
    // script has to pass a boolean through tostring first.
    std::string value = lua_tostring(L, -1) ? lua_tostring(L, -1) : "nil";
    lua_pop(L, 1);
    return value;
  }
  TButton* Button(const char* name)
  {
    // The search starts at the modal on top at the time of the call, so the same name can give
    // another button, or null, once a dialog opens or closes.
    TWindow* w = wm->GetTopModalWindow()->GetChildWindow(name, -1);
    return w ? w->GetCast<TButton>() : nullptr;
  }
  // The layer whose image shows (-1 when none or several do).
  static int ShownLayer(TButton* b)
  {
    int shown = -1;
    for (int i = 0; i < 4; ++i)
    {
      TWindow* image = b->GetChildWindow(str::getFormatted("image%d", i), 1);
      // The first visible layer stores its index and a second one turns it into -2, which then
      // stays: layers 0 and 2 both enabled give 0, then -2.
      if (image && (image->GetFlags() & TWindow::kEnabled)) shown = shown == -1 ? i : -2;
    }
    return shown;
  }

  TWindowScript* script = nullptr;
  std::list<std::string> files;
  std::string log;
};

}  // namespace

TEST(TButton, ToggleLayersFollowThePointerAndTheOnState)
{
  TButtonRun run;
  run.Run(
    "MakeDialog{ Button{ name = 't', x = 10, y = 10, w = 100, h = 30, type = kToggle,\n"
    "  graphics = { 'off.png', 'on.png', 'offover.png', 'onover.png' } } }");
  TButton* t = run.Button("t");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(TButtonRun::ShownLayer(t), 0);
  // The layers are numbered in script order: off 0, on 1, off with pointer 2, on with pointer 3.
  // Held down, the toggle that is still off shows the on picture, layer 1.
  run.Event(TEvent::kEvMouseDown, 20, 20);
  EXPECT_EQ(TButtonRun::ShownLayer(t), 1);
  run.Event(TEvent::kEvMouseUp, 20, 20);
  EXPECT_TRUE(t->GetButtonFlags() & TButton::kOn);
  // The release switched the toggle on with the pointer still over it, hence layer 3. Moving away
  // drops the pointer part and leaves layer 1.
  EXPECT_EQ(TButtonRun::ShownLayer(t), 3);
  run.Event(TEvent::kEvMouseMove, 500, 500);
  EXPECT_EQ(TButtonRun::ShownLayer(t), 1);
  EXPECT_FALSE(run.wm->IsMouseListener(t));
}

TEST(TButton, AnEmptyGraphicsEntryReusesTheImageBefore)
{
  TButtonRun run;
  run.Run("MakeDialog{ Button{ name = 'p', w = 100, h = 30, graphics = { 'up.png', '', 'over.png' } } }");
  TButton* p = run.Button("p");
  ASSERT_NE(p, nullptr);
  // The empty entry gets no window of its own, and the entry after it keeps its index 2.
  EXPECT_EQ(p->GetChildWindow("image1", 1), nullptr);
  TWindow* up = p->GetChildWindow("image0", 1);
  ASSERT_NE(up, nullptr);
  run.Event(TEvent::kEvMouseDown, 5, 5);
  // Pressed, the first image shows.
  EXPECT_TRUE(up->GetFlags() & TWindow::kEnabled);
  EXPECT_FALSE(p->GetChildWindow("image2", 1)->GetFlags() & TWindow::kEnabled);
}

TEST(TButton, RadioGroupsSwitchOffTheirOwnMembersOnly)
{
  TButtonRun run;
  // BeginGroup splits the radios by their order in the dialog: lone stands before any group, r1 to
  // r3 form the first one and r4 the second.
  run.Run(
    "MakeDialog{ Button{ name = 'lone', type = kRadio, x = 300, y = 0, w = 50, h = 20 },\n"
    "  BeginGroup(), Button{ name = 'r1', type = kRadio, x = 0, y = 0, w = 50, h = 20, on = true },\n"
    "  Button{ name = 'r2', type = kRadio, x = 0, y = 30, w = 50, h = 20 },\n"
    "  Button{ name = 'r3', type = kRadio, x = 0, y = 60, w = 50, h = 20 },\n"
    "  BeginGroup(), Button{ name = 'r4', type = kRadio, x = 0, y = 90, w = 50, h = 20 } }\n"
    "SetButtonToggleState( 'r4', true ) SetButtonToggleState( 'r2', true )");
  EXPECT_EQ(run.log, "");
  // Looks the button up anew on each call and reduces its flags to the on bit.
  auto on = [&](const char* name) { return (run.Button(name)->GetButtonFlags() & TButton::kOn) != 0; };
  // Switching r2 on took r1 off, while r4, switched on just before, stays on because it belongs to
  // the other group.
  EXPECT_FALSE(on("r1"));
  EXPECT_TRUE(on("r2"));
  EXPECT_TRUE(on("r4"));
  // The point (10, 70) lies in r3, which covers y from 60 to 80.
  run.Click(10, 70);
  EXPECT_FALSE(on("r1"));
  EXPECT_FALSE(on("r2"));
  EXPECT_TRUE(on("r3"));
  EXPECT_TRUE(on("r4"));
  // Before any group start nothing is switched off. (The pointer first leaves r3, the
  // mouse listener since its press.)
  run.Event(TEvent::kEvMouseMove, 310, 5);
  run.Click(310, 5);
  EXPECT_TRUE(on("lone"));
  EXPECT_TRUE(on("r3"));
  // The script joins the two booleans as text because Global cannot tell a boolean from nil. A
  // name without a button counts as off.
  run.Run("state = tostring( GetButtonToggleState( 'r3' ) ) .. tostring( GetButtonToggleState( 'nothing' ) )");
  EXPECT_EQ(run.Global("state"), "truefalse");
}

TEST(TButton, PressMessagesGoToTheParentOrTheModalsParent)
{
  std::vector<std::string> log;  // the probes still write to it while the run ends
  TButtonRun run;
  TProbe* probe = new TProbe(&log, "screenprobe");
  probe->mTakeMessages = true;
  run.screen->AdoptChild(probe, false);
  // As default focus of its modal, each probe receives what is sent to that modal, so the log
  // tells which of the two a button chose.
  run.screen->SetDefaultFocus(probe);
  run.Run(
    "PushModal( 'dialog' )\n"
    "MakeDialog{ Button{ name = 'near', x = 0, y = 0, w = 50, h = 20 },\n"
    "  Button{ name = 'far', x = 0, y = 30, w = 50, h = 20, sendToParent = true } }");
  TWindow* dialog = run.wm->GetTopModalWindow();
  TProbe* inside = new TProbe(&log, "dialogprobe");
  inside->mTakeMessages = true;
  dialog->AdoptChild(inside, false);
  static_cast<TModalWindow*>(dialog)->SetDefaultFocus(inside);
  // DoCommand posts the press without any mouse event. Nothing reaches the probes until
  // DispatchMessages empties the queue.
  run.Button("near")->DoCommand();
  run.Button("far")->DoCommand();
  run.wm->DispatchMessages();
  // The 3 is TMessage::kButtonPress, and the message carries the button's name.
  EXPECT_EQ(log, (std::vector<std::string>{"dialogprobe msg:3:near", "screenprobe msg:3:far"}));
}

TEST(TButton, ACloseButtonWhoseCommandRemovesItsModalDropsItsPress)
{
  TButtonRun run;
  run.File("scripts/quit.lua",
           "MakeDialog{ Button{ name = 'quit', x = 0, y = 0, w = 50, h = 20, close = true,\n"
           "  command = function() PopModal( 'scripts/quit.lua' ) end } }");
  // The script replaces WaitForMessage before the modal opens, so the types of the messages its
  // loop receives are collected in seen. The local wait keeps the replaced function callable.
  run.Run(
    "local wait = WaitForMessage\n"
    "seen = ''\n"
    "function WaitForMessage( d, q ) local m = wait( d, q ) if m then seen = seen .. m.type .. ';' end return m end\n"
    "return function() result = DoModal( 'scripts/quit.lua' ) end");
  // Run has returned while DoModal is still waiting, so the dialog is open and its button can be
  // found.
  ASSERT_NE(run.Button("quit"), nullptr);
  run.Click(10, 10);
  EXPECT_EQ(run.Global("gReturnValue"), "quit");
  // The close has already stored gReturnValue, and the idle events let the function waiting in
  // DoModal go on and set result.
  run.Event(TEvent::kEvIdle);
  run.Event(TEvent::kEvIdle);
  EXPECT_EQ(run.Global("result"), "quit");
  std::string seen = run.Global("seen");
  EXPECT_NE(seen.find("8;"), std::string::npos) << seen;
  EXPECT_NE(seen.find("6;"), std::string::npos) << seen;
  // Type 3 is the button press. The command has removed the modal by itself, so the press must not
  // turn up in the loop.
  EXPECT_EQ(seen.find("3;"), std::string::npos) << seen;
  EXPECT_EQ(run.log, "");
}

TEST(TButton, DraggingOffCancelsThePress)
{
  TButtonRun run;
  run.Run("MakeDialog{ Button{ name = 'b', x = 0, y = 0, w = 50, h = 20 } }");
  TButton* b = run.Button("b");
  run.Event(TEvent::kEvMouseDown, 10, 10);
  EXPECT_EQ(b->GetState(), TButton::kMouseDown);
  run.Event(TEvent::kEvMouseMove, 200, 200);
  EXPECT_EQ(b->GetState(), TButton::kMouseNormal);
  // The state went back to normal when the pointer left, so this release completes no press, and
  // coming back gives a plain rollover.
  run.Event(TEvent::kEvMouseUp, 200, 200);
  run.Event(TEvent::kEvMouseMove, 10, 10);
  EXPECT_EQ(b->GetState(), TButton::kMouseOver);
  EXPECT_EQ(run.wm->GetQueuedMessageCount(), 0u);
}

TEST(TButton, SoundsOfRolloverAndPress)
{
  TButtonRun run;
  ASSERT_TRUE(run.platform->InitSound());
  std::ifstream in(std::string(QUILLON_FIXTURE_DIR) + "/assetmap/click.ogg", std::ios::binary);
  std::string tone((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(tone.empty());
  TFile::AddMemoryFile("over.ogg", &tone[0], unsigned(tone.size()));
  TFile::AddMemoryFile("press.ogg", &tone[0], unsigned(tone.size()));
  run.Run("MakeDialog{ Button{ name = 'b', w = 50, h = 20, sound = 'press.ogg', rolloversound = 'over.ogg' } }");
  TButton* b = run.Button("b");
  ASSERT_TRUE(b->GetSound(TButton::kMouseOver));
  ASSERT_TRUE(b->GetSound(TButton::kMouseDown));
  // Counts the playbacks of one state's sound. Both files hold the same bytes, so the count has to
  // come from the sound kept for that state.
  auto plays = [&](TButton::EMouseState s) { return b->GetSound(s)->GetData()->mPlaybacks.size(); };
  run.Event(TEvent::kEvMouseMove, 10, 10);
  EXPECT_EQ(plays(TButton::kMouseOver), 1u);
  run.Event(TEvent::kEvMouseDown, 10, 10);
  EXPECT_EQ(plays(TButton::kMouseDown), 0u);  // not on the press itself
  run.Event(TEvent::kEvMouseUp, 10, 10);
  EXPECT_EQ(plays(TButton::kMouseDown), 1u);
  // The release returns the button from pressed to rollover, which plays the rollover sound again:
  // once on entering, once now.
  EXPECT_EQ(plays(TButton::kMouseOver), 2u);
  // A missing file leaves its state silent.
  run.Run("MakeDialog{ Button{ name = 'quiet', w = 50, h = 20, sound = 'none.ogg' } }");
  EXPECT_FALSE(run.Button("quiet")->GetSound(TButton::kMouseDown));
}

TEST(TButton, TheClickMaskMakesDarkPartsDead)
{
  TButtonRun run;
  run.data->SetDisplay(800, 600, false);
  boost::shared_ptr<TTexture> mask = TTexture::Create(4, 2, true);
  ASSERT_TRUE(mask);
  TColor32* pixels = nullptr;
  unsigned pitch = 0;
  ASSERT_TRUE(mask->Lock(&pixels, &pitch));
  // The pitch counts pixels here, as it indexes a TColor32 pointer. The colours sit on both sides
  // of the limit: 19 in all three channels is dead, 20 in red alone is live, so the sum of the
  // channels does not decide.
  for (unsigned y = 0; y < 2; ++y)
    for (unsigned x = 0; x < 4; ++x)
      pixels[y * pitch + x] = x < 2 ? TColor32(19, 19, 19, 255) : TColor32(20, 0, 0, 255);
  mask->Unlock();
  run.Run("MakeDialog{ Button{ name = 'm', x = 0, y = 0, w = 40, h = 20 } }");
  TButton* m = run.Button("m");
  m->SetClickMask(mask);
  ASSERT_TRUE(m->HasClickMask());
  // The left half is dead, yet the press counts as handled.
  EXPECT_TRUE(m->OnMouseDown(TPoint{5, 10}));
  EXPECT_EQ(m->GetState(), TButton::kMouseNormal);
  // The 4x2 mask is stretched over the 40x20 button, ten pixels to one: x = 5 falls in dark column
  // 0, x = 30 in live column 3.
  EXPECT_TRUE(m->OnMouseDown(TPoint{30, 10}));
  EXPECT_EQ(m->GetState(), TButton::kMouseDown);
  // The point x = 45 lies beyond the button's width of 40, so the held press ends in the normal
  // state.
  EXPECT_TRUE(m->ReleaseCapture(TPoint{45, 10}));
  EXPECT_EQ(m->GetState(), TButton::kMouseNormal);
  // An empty texture keeps the mask.
  m->SetClickMask(boost::shared_ptr<TTexture>());
  EXPECT_TRUE(m->HasClickMask());
}
