// The game's own credits, help, medals, hiscore and submission scripts over the real
// windows: every child the windows look for is there under its name, the help turns its
// pages, and the submission dialog starts from the remembered values and reports a
// request that fails.
#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "core/ui/button.h"
#include "core/ui/text.h"
#include "foundation/gamenames.h"
#include "foundation/settings.h"
#include "mac/hbhiscores.h"
#include "screenfixture.h"
#include "screens/credits.h"
#include "screens/help4.h"
#include "screens/hiscore.h"
#include "screens/hiscoresubmit.h"
#include "screens/medal.h"

namespace {

namespace fs = std::filesystem;

// Runs the shipped Lua scripts against real windows. SetUp copies the scripts under the test root,
// restarts the game, creates a user and reads the style script; a test then opens one screen
// script with Open, works its buttons through Press, and judges the result by window flags and the
// text gathered in mLog.
class ScreenScriptsTest : public screentest::TScreenTest
{
protected:
  void SetUp() override
  {
    TScreenTest::SetUp();
    fs::create_directories(mRoot / "assets" / "scripts");
    // copy_file throws when a source is missing or the target already exists, so a renamed script
    // stops the test here instead of failing later as a missing window.
    for (const char* name : {"gamestyle.lua", "credits.lua", "help.lua", "medals.lua", "hiscore.lua", "hiscoresubmit.lua"})
      fs::copy_file(fs::path(QUILLON_SOURCE_DIR) / "assets" / "scripts" / name, mRoot / "assets" / "scripts" / name);
    RestartGame();
    // The game's start-up names the medals in the configuration.
    for (int i = 0; i < kGameMedalCount; ++i)
      TPlatform::SetConfig(str::getFormatted("hbgamemedalname%d", i + 1), HBGAMEMEDALNAMES[i]);
    // The apostrophe and the backslash would both upset a Lua string literal if the name were
    // pasted in unescaped; the submission test expects it back unchanged.
    Settings()->CreateNewUser("O'Hara \\ Ann");
    Lua("ReadFile( 'scripts/gamestyle.lua' )");
  }
  void Open(const char* script)
  {
    // Clearing first makes ScriptFailed answer for this script and what follows it, not for
    // earlier output.
    mLog.clear();
    Lua(std::string("ReadFile( 'scripts/") + script + "' )");
  }
  void Press(const char* name)
  {
    // The search starts at the top modal window, so the same helper works for a screen and for a
    // dialog opened over it.
    TWindow* w = Windows()->GetTopModalWindow()->GetChildWindow(name, -1);
    TButton* button = w ? w->GetCast<TButton>() : nullptr;
    // A fatal assertion returns from this helper only; the calling test carries on after a missing
    // button.
    ASSERT_NE(button, nullptr) << name << mLog;
    button->DoCommand();
    Windows()->DispatchMessages();
    // Commands wait in gCommandQueue. The queue is swapped for an empty table before its entries
    // run, so a command queued by one of them waits for the next drain.
    Lua("local q = gCommandQueue gCommandQueue = {} for i = 1, table.getn( q ) do q[i]() end");
  }
  bool ScriptFailed() const { return mLog.find("Lua error") != std::string::npos || mLog.find("ERROR") != std::string::npos; }
  bool TopShown(const char* name)
  {
    TWindow* w = Windows()->GetTopModalWindow()->GetChildWindow(name, -1);
    // A missing child and a disabled one both give false, so only a true answer also proves that
    // the child exists.
    return w && (w->GetFlags() & TWindow::kEnabled);
  }
};

}  // namespace

TEST_F(ScreenScriptsTest, CreditsMedalsAndHelpMakeTheirWindows)
{
  Open("credits.lua");
  EXPECT_FALSE(ScriptFailed()) << mLog;
  ASSERT_NE(Find<TCredits>("credits"), nullptr) << mLog;
  Close();
  Open("medals.lua");
  EXPECT_FALSE(ScriptFailed()) << mLog;
  TMedal* medals = Find<TMedal>("medals");
  ASSERT_NE(medals, nullptr) << mLog;
  // Medals are numbered from 1, so the last index is kMedals itself.
  for (int i = 1; i <= TMedal::kMedals; ++i)
  {
    EXPECT_NE(medals->GetText(i), nullptr) << i;
    EXPECT_NE(medals->GetPicture(i), nullptr) << i;
  }
  Close();
  Open("help.lua");
  EXPECT_FALSE(ScriptFailed()) << mLog;
  ASSERT_NE(Find<THelp4>("page4"), nullptr) << mLog;
  EXPECT_TRUE(Shown("page1"));
  EXPECT_FALSE(Shown("page4"));
  EXPECT_FALSE(Shown("prev"));
  // Three turns lead from page1 to page4, the last, where "next" disappears.
  for (int i = 0; i < 3; ++i) Press("next");
  EXPECT_TRUE(Shown("page4"));
  EXPECT_FALSE(Shown("page1"));
  EXPECT_FALSE(Shown("next"));
  EXPECT_FALSE(ScriptFailed()) << mLog;
}

TEST_F(ScreenScriptsTest, TheHiscoreScreenAndItsDialogFromTheGamesScripts)
{
  // The score is logged before the script opens, so that the screen has a result to list and to
  // offer for submission.
  Settings()->GetHiscores()->LogScore(2500, false, "", "");
  Open("hiscore.lua");
  EXPECT_FALSE(ScriptFailed()) << mLog;
  THiscore* screen = Find<THiscore>("hiscore");
  ASSERT_NE(screen, nullptr) << mLog;
  for (const char* name : {"gamemode", "leftpanel", "rightpanel", "rightpanelsmall", "eligible", "eligibleasterisk",
                           "server", "error", "info", "category", "local", "global", "topplayers", "congratulations",
                           "dnq", "yourrank", "yourrankglobalinfo", "rankvalue", "scrollup", "scrolldown", "name10",
                           "score10", "10", "hv_10", "view", "viewlocal", "submit", "gamemodeleft", "categoryright"})
    EXPECT_NE(mModal->GetChildWindow(name, -1), nullptr) << name;
  EXPECT_TRUE(Shown("name1"));
  EXPECT_TRUE(Shown("submit"));
  EXPECT_TRUE(Shown("eligible"));

  Press("submit");
  // The cast gives null if the press left some other window on top.
  THiscoreSubmit* dialog = dynamic_cast<THiscoreSubmit*>(Windows()->GetTopModalWindow());
  ASSERT_NE(dialog, nullptr) << mLog;
  EXPECT_FALSE(ScriptFailed()) << mLog;
  // The script took the password out of its global at once.
  EXPECT_EQ(Global("gPassEdit"), "nil");
  TWindow* name = dialog->GetChildWindow("nameedit", -1);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(std::string(name->GetCast<TText>()->GetText().c_str()), "O'Hara \\ Ann");
  EXPECT_TRUE(TopShown("submittoserver"));
  EXPECT_FALSE(TopShown("submitconnect"));

  // No service is set up here: the request fails and the dialog says so.
  Press("submittoserver");
  EXPECT_TRUE(TopShown("submitconnect"));
  EXPECT_FALSE(TopShown("nameedit_field"));
  // OnTaskAnimate is called by hand until it returns false. The 20 second limit keeps a stuck
  // request from hanging the run; the expectations below then report it.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (dialog->OnTaskAnimate() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(TopShown("submiterror"));
  EXPECT_TRUE(TopShown("submiterrorok"));
  EXPECT_FALSE(TopShown("submitconnect"));
  Press("submiterrorok");
  // A closed window lingers until this call, so dialog must not be used after it.
  Windows()->ClearDestroyedWindows();
  EXPECT_EQ(Windows()->GetTopModalWindow(), mModal);
  EXPECT_FALSE(ScriptFailed()) << mLog;
}
