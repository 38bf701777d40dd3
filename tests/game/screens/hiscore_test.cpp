// The hiscore screen and its submission dialog against the local stand-in of the on-line
// service: the local table, the on-line tables, a score sent with an account (medals
// first), the texts of a refused login and of a service that does not answer; names and
// messages shown as text, the remembered account reaching the dialog's script as values,
// and GetState given back when the screen goes.
#include "screens/hiscore.h"

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "core/ui/message.h"
#include "core/ui/text.h"
#include "core/ui/textedit.h"
#include "mac/hbhiscores.h"
#include "screens/hiscoresubmit.h"
#include "screenfixture.h"
#include "../../mac/hiscoreserver.h"

namespace {

// Every child the screen knows by name, in a layout that does not matter here.
std::string ScreenScript()
{
  std::string rows;
  for (int r = 1; r <= 10; ++r)
  {
    std::string n = std::to_string(r);
    rows += "Text{ name = 'name" + n + "', x = 0, y = " + std::to_string(30 * r) + ", w = 200, h = 28 }, Text{ name = 'score" +
            n + "', x = 200, y = 0, w = 100, h = 28 }, Text{ name = '" + n +
            "', x = 300, y = 0, w = 40, h = 28 }, Bitmap{ name = 'hv_" + n + "', x = 340, y = 0, w = 20, h = 20 }, ";
  }
  std::string texts;
  for (const char* name : {"gamemode", "eligible", "eligibleasterisk", "server", "error", "info", "category", "local",
                           "global", "topplayers", "congratulations", "dnq", "yourrank", "yourrankglobalinfo",
                           "rankvalue"})
    texts += std::string("Text{ name = '") + name + "', x = 0, y = 0, w = 300, h = 30 }, ";
  return "gButtons = 0 function UpdateButtons() gButtons = gButtons + 1 end "
         "MakeDialog{ HiscoreWindow{ name = 'hiscore', x = 0, y = 0, w = 800, h = 600, "
         "Window{ name = 'leftpanel', x = 70, y = 100, w = 400, h = 400, " + rows +
         "}, Window{ name = 'rightpanel', x = 500, y = 0, w = 10, h = 10 }, "
         "Window{ name = 'rightpanelsmall', x = 500, y = 0, w = 10, h = 10 }, " + texts +
         "Button{ name = 'scrollup', x = 0, y = 0, w = 10, h = 10 }, Button{ name = 'scrolldown', x = 0, y = 0, w = 10, h = 10 } } }";
}

// The dialog's children, and a SwitchModes that keeps what it was told.
const char kDialogScript[] =
  "function SwitchModes( submitting ) gSwitched = submitting end "
  "gSeenPassword = gPassEdit "
  "MakeDialog{ TextEdit{ name = 'nameedit', x = 0, y = 0, w = 200, h = 30, length = 40 }, "
  "TextEdit{ name = 'accountedit', x = 0, y = 40, w = 200, h = 30, length = 40 }, "
  "Button{ name = 'submittoserver', x = 0, y = 80, w = 10, h = 10 }, Text{ name = 'submiterror', x = 0, y = 100, w = 300, h = 30 }, "
  "Window{ name = 'submitconnect', x = 0, y = 140, w = 10, h = 10 }, Button{ name = 'submiterrorok', x = 0, y = 160, w = 10, h = 10 } }";

class HiscoreTest : public screentest::TScreenTest
{
protected:
  static void SetUpTestSuite()
  {
    sServer = new THiscoreTestServer;
    ASSERT_TRUE(sServer->Start(profiletest::kTestKey, false, 2.0));
  }
  static void TearDownTestSuite()
  {
    delete sServer;
    sServer = nullptr;
  }
  void SetUp() override
  {
    TScreenTest::SetUp();
    Put("scripts/hiscoresubmit.lua", kDialogScript);
  }
  // The game made again with the tables talking to this address, named by the file
  // beside the game that overrides the built-in one.
  void UseService(const std::string& address)
  {
    std::ofstream(mRoot / THbHiscores::kServerFile) << address << "\n";
    RestartGame();
    Put("scripts/hiscoresubmit.lua", kDialogScript);
  }
  THbHiscores* Tables() { return Settings()->GetHiscores(); }
  THiscore* Make()
  {
    Lua(ScreenScript());
    return Find<THiscore>("hiscore");
  }
  void Press(THiscore* screen, const char* button)
  {
    TMessage press(TMessage::kButtonPress, button);
    screen->OnMessage(&press);
  }
  // Polls as the screen's animation does until it leaves states 1 and 2.
  void Settle(THiscore* screen)
  {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while ((screen->GetState() == THiscore::kNamesRequested || screen->GetState() == THiscore::kScoresRequested) &&
           std::chrono::steady_clock::now() < deadline)
    {
      screen->OnTaskAnimate();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  // Polls the dialog until it stops animating; it may be gone then.
  void Settle(THiscoreSubmit* dialog)
  {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (dialog->OnTaskAnimate() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  THiscoreSubmit* Dialog()
  {
    TModalWindow* top = Windows()->GetTopModalWindow();
    return top && top != mModal ? dynamic_cast<THiscoreSubmit*>(top) : nullptr;
  }
  std::string Text(const char* name)
  {
    TWindow* w = mModal->GetChildWindow(name, -1);
    TText* t = w ? w->GetCast<TText>() : nullptr;
    return t ? t->GetText().c_str() : "<none>";
  }
  void Score(const char* player, int score)
  {
    if (!Settings()->IsNameInUse(player)) Settings()->CreateNewUser(player);
    Tables()->LogScore(score, false, "", "");
  }

  static THiscoreTestServer* sServer;
};

THiscoreTestServer* HiscoreTest::sServer = nullptr;

}  // namespace

TEST(HiscoreBufferText, IsCutBackToItsLastWholeCharacter)
{
  struct Case
  {
    std::string bytes;
    std::string text;
  } cases[] = {
    {"plain", "plain"},
    {"caf\xc3\xa9", "caf\xc3\xa9"},
    {"caf\xc3", "caf"},
    {"ab\xe2\x82", "ab"},
    {"ab\xf0\x9f\x8d", "ab"},
    {"ab\xf0\x9f\x8d\x95", "ab\xf0\x9f\x8d\x95"},
  };
  for (const Case& c : cases) EXPECT_EQ(std::string(HiscoreBufferText(c.bytes.c_str()).c_str()), c.text) << c.bytes;
  // A 64-byte buffer whose end fell inside a two-byte letter.
  std::string full(62, 'a');
  full += "\xc3";
  EXPECT_EQ(std::string(HiscoreBufferText(full.c_str()).c_str()), std::string(62, 'a'));
}

TEST_F(HiscoreTest, TheLocalTableShowsNamesAsTypedAndGetStateComesBack)
{
  Lua("gChannelGetState = GetState");
  Score("Ann", 1200);
  Score("<font color='ff0000'>Eve\\", 3400);
  THiscore* screen = Make();
  ASSERT_NE(screen, nullptr) << mLog;
  EXPECT_EQ(Eval("GetState()"), "0");
  EXPECT_EQ(Text("1"), "1.");
  EXPECT_EQ(Text("score1"), "3400");
  // Markup in a name is shown as typed: it cannot restyle the table.
  EXPECT_EQ(Text("name1"), std::string(TTextEdit::ShownText("<font color='ff0000'>Eve\\", -1).c_str()));
  EXPECT_EQ(Text("name2"), "Ann");
  EXPECT_TRUE(Shown("name2"));
  EXPECT_FALSE(Shown("name3"));
  EXPECT_TRUE(Shown("local"));
  EXPECT_TRUE(Shown("info"));
  EXPECT_TRUE(Shown("rightpanel"));
  EXPECT_FALSE(Shown("rightpanelsmall"));
  EXPECT_FALSE(Shown("scrolldown"));
  EXPECT_EQ(Eval("ScoreAvailable()"), "true");

  Close();
  EXPECT_EQ(Eval("GetState == gChannelGetState"), "true");
  Lua("_SetState( 'probe', 'seven' )");
  EXPECT_EQ(Eval("GetState( 'probe' )"), "'seven'");
  EXPECT_EQ(Global("ScoreAvailable"), "nil");
}

TEST_F(HiscoreTest, TheOnlineTablesAndASubmissionWithAnAccountAndMedals)
{
  UseService(sServer->Service());
  Score("Ann", 5150);
  User()->mMedals[TUserData::kMedalWorld1] = 1;
  THiscore* screen = Make();
  ASSERT_NE(screen, nullptr) << mLog;
  Press(screen, "view");
  EXPECT_EQ(screen->GetState(), THiscore::kNamesRequested);
  EXPECT_TRUE(Shown("server"));
  Settle(screen);
  ASSERT_EQ(screen->GetState(), THiscore::kServerShown) << screen->GetErrorText().c_str();
  EXPECT_EQ(Text("category"), "All time");
  EXPECT_TRUE(Shown("global"));
  EXPECT_TRUE(Shown("rightpanelsmall"));

  // The second table's name holds a markup character of its own.
  Press(screen, "categoryright");
  Settle(screen);
  EXPECT_EQ(Text("category"), "This week & more");
  Press(screen, "categoryleft");
  Settle(screen);

  Press(screen, "submit");
  THiscoreSubmit* dialog = Dialog();
  ASSERT_NE(dialog, nullptr) << mLog;
  EXPECT_EQ(Global("gNameEdit"), "'Ann'");
  EXPECT_EQ(Global("gSwitched"), "false");
  Lua("SubmitToServer( 'Ann', 'alice', 'secret', true )");
  EXPECT_EQ(Global("gSwitched"), "true");
  // With a medal earned, the medals go first and the score after them.
  EXPECT_EQ(dialog->GetPhase(), THiscoreSubmit::kMedalsSent);
  Settle(dialog);
  Windows()->ClearDestroyedWindows();
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(screen->GetResult(), THiscore::kEntered);
  Settle(screen);
  ASSERT_EQ(screen->GetState(), THiscore::kServerShown) << screen->GetErrorText().c_str();
  EXPECT_TRUE(Shown("congratulations"));
  EXPECT_EQ(Text("name1"), "alice");
  EXPECT_EQ(Text("score1"), "5150");
  EXPECT_TRUE(Shown("hv_1"));
  EXPECT_EQ(Global("gPassEdit"), "nil");

  // The account is remembered: the next dialog gets it as values, and the password
  // global is gone when the dialog goes.
  Score("Ann", 6000);
  Press(screen, "submit");
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Global("gAccountEdit"), "'alice'");
  EXPECT_EQ(Global("gSeenPassword"), "'secret'");
  EXPECT_EQ(Global("gRemember"), "true");
  EXPECT_EQ(Global("gEligibleScore"), "6000");
  Windows()->PopModal(Dialog()->GetIdText());
  Windows()->ClearDestroyedWindows();
  EXPECT_EQ(Global("gPassEdit"), "nil");
  EXPECT_EQ(Global("SubmitToServer"), "nil");
}

TEST_F(HiscoreTest, ARefusedLoginShowsTheServiceMessageInTheDialog)
{
  UseService(sServer->Service());
  Score("Bo'b \\ 'x", 700);
  THiscore* screen = Make();
  ASSERT_NE(screen, nullptr);
  Press(screen, "submit");
  THiscoreSubmit* dialog = Dialog();
  ASSERT_NE(dialog, nullptr);
  // Quotes and backslashes in a name reach the script unchanged, as a value.
  EXPECT_EQ(Global("gNameEdit"), "'Bo'b \\ 'x'");
  Lua("SubmitToServer( 'Bob', 'alice', 'wrong', false )");
  EXPECT_EQ(dialog->GetPhase(), THiscoreSubmit::kScoreSent);
  Settle(dialog);
  ASSERT_EQ(Dialog(), dialog);
  TWindow* error = dialog->GetChildWindow("submiterror", -1);
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(error->GetFlags() & TWindow::kEnabled);
  EXPECT_FALSE(dialog->GetChildWindow("submitconnect", -1)->GetFlags() & TWindow::kEnabled);
  EXPECT_TRUE(dialog->GetChildWindow("submiterrorok", -1)->GetFlags() & TWindow::kEnabled);
  std::string message = error->GetCast<TText>()->GetText().c_str();
  EXPECT_NE(message.find("invalidUsernameOrPassword"), std::string::npos) << message;
  // The screen is left as it was.
  EXPECT_EQ(screen->GetState(), THiscore::kLocalShown);
}

TEST_F(HiscoreTest, AServiceThatDoesNotAnswerShowsTheConnectionMessage)
{
  // Nothing listens on the port of a stopped server.
  THiscoreTestServer gone;
  ASSERT_TRUE(gone.Start(profiletest::kTestKey));
  std::string address = gone.Service();
  gone.Stop();
  UseService(address);
  THiscore* screen = Make();
  ASSERT_NE(screen, nullptr);
  Press(screen, "view");
  Settle(screen);
  ASSERT_EQ(screen->GetState(), THiscore::kFailed);
  EXPECT_TRUE(Shown("error"));
  EXPECT_FALSE(Shown("server"));
  EXPECT_FALSE(screen->GetErrorText().length() == 0);
  EXPECT_EQ(Text("error"), std::string(TTextEdit::ShownText(screen->GetErrorText(), -1).c_str()));
  // Local again on request.
  Press(screen, "viewlocal");
  EXPECT_EQ(screen->GetState(), THiscore::kLocalShown);
}

TEST_F(HiscoreTest, AServiceMessageIsShownAsText)
{
  UseService(sServer->Service("message"));
  THiscore* screen = Make();
  ASSERT_NE(screen, nullptr);
  Press(screen, "view");
  Settle(screen);
  ASSERT_EQ(screen->GetState(), THiscore::kFailed);
  EXPECT_EQ(std::string(screen->GetErrorText().c_str()), "The service is closed for repairs");
}

TEST_F(HiscoreTest, NestedScreensGiveGetStateBackInTurn)
{
  Lua("gChannelGetState = GetState");
  THiscore* outer = new THiscore;
  Lua("gOuterGetState = GetState");
  EXPECT_EQ(Eval("GetState == gChannelGetState"), "false");
  THiscore* inner = new THiscore;
  EXPECT_EQ(Eval("GetState == gOuterGetState"), "false");
  delete inner;
  EXPECT_EQ(Eval("GetState == gOuterGetState"), "true");
  EXPECT_EQ(Eval("GetState()"), "0");
  delete outer;
  EXPECT_EQ(Eval("GetState == gChannelGetState"), "true");

  // A screen that goes while a later one holds the name leaves that one's binding alone.
  THiscore* first = new THiscore;
  THiscore* second = new THiscore;
  Lua("gSecondGetState = GetState");
  delete first;
  EXPECT_EQ(Eval("GetState == gSecondGetState"), "true");
  delete second;
}
