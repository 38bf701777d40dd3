// The game's own player-profile scripts over the real windows: the name entry refuses an
// empty name and a name in use, takes at most sixteen characters and shows OK only with
// a name typed; the player list deletes only a chosen player and acts on nobody without
// one, and chooses the row picked.
#include <filesystem>

#include <gtest/gtest.h>

#include "core/ui/button.h"
#include "core/ui/textedit.h"
#include "foundation/settings.h"
#include "screenfixture.h"
#include "screens/chooseplayer.h"
#include "screens/customtextedit.h"

namespace {

namespace fs = std::filesystem;

class PlayerScriptsTest : public screentest::TScreenTest
{
protected:
  std::vector<std::pair<std::string, std::string>> Strings() const override
  {
    return {{"player_name_empty", "Empty"}, {"player_name_taken", "Taken"}};
  }
  void SetUp() override
  {
    TScreenTest::SetUp();
    // The scripts read each other from the working folder's assets.
    fs::create_directories(mRoot / "assets" / "scripts");
    for (const char* name : {"gamestyle.lua", "newplayer.lua", "chooseplayer.lua"})
      fs::copy_file(fs::path(QUILLON_SOURCE_DIR) / "assets" / "scripts" / name, mRoot / "assets" / "scripts" / name);
    // The resource map is made at start-up, so the game starts again to see them.
    RestartGame();
    Lua("ReadFile( 'scripts/gamestyle.lua' )");
  }
  void Open(const char* script) { Lua(std::string("ReadFile( 'scripts/") + script + "' )"); }
  // Presses a button as a click does and runs the command it queued.
  void Press(const char* name)
  {
    TButton* button = Find<TButton>(name);
    ASSERT_NE(button, nullptr) << name << mLog;
    button->DoCommand();
    Lua("local q = gCommandQueue gCommandQueue = {} for i = 1, table.getn( q ) do q[i]() end");
  }
  void Type(const std::string& text)
  {
    TCustomTextEdit* edit = Find<TCustomTextEdit>("entry");
    ASSERT_NE(edit, nullptr) << mLog;
    for (char c : text) edit->OnChar(c);
  }
  std::string Label(const char* name)
  {
    TText* text = Find<TText>(name);
    return text ? text->GetText().c_str() : "(none)";
  }
};

}  // namespace

TEST_F(PlayerScriptsTest, TheNameEntryRefusesEmptyAndTakenNames)
{
  Settings()->CreateNewUser("Ann");
  Open("newplayer.lua");
  ASSERT_NE(Find<TCustomTextEdit>("entry"), nullptr) << mLog;
  EXPECT_FALSE(Shown("ok"));
  Type("  ");
  EXPECT_TRUE(Shown("ok"));
  Press("ok");
  EXPECT_EQ(Label("status"), "Empty");
  EXPECT_EQ(Global("gReturnValue"), "nil");
  Type("Ann");
  Press("ok");
  EXPECT_EQ(Label("status"), "Taken");
  EXPECT_EQ(Global("gReturnValue"), "nil");
  Type(" ");
  Find<TCustomTextEdit>("entry")->OnChar('B');
  Press("ok");
  // Blanks at both ends go; the name closes the dialog.
  EXPECT_EQ(Global("gReturnValue"), "'Ann B'");
}

TEST_F(PlayerScriptsTest, TheNameEntryTakesSixteenCharactersAtMost)
{
  Open("newplayer.lua");
  Type("abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(Find<TCustomTextEdit>("entry")->GetText(), "abcdefghijklmnop");
  Press("ok");
  EXPECT_EQ(Global("gReturnValue"), "'abcdefghijklmnop'");
}

TEST_F(PlayerScriptsTest, RenamingStartsFromTheNameAndMayKeepIt)
{
  Settings()->CreateNewUser("O'Neil \\ Co");
  Lua("gNameEntry = { name = 'O\\'Neil \\\\ Co' }");
  Open("newplayer.lua");
  EXPECT_EQ(Find<TCustomTextEdit>("entry")->GetText(), "O'Neil \\ Co");
  EXPECT_TRUE(Shown("ok"));
  // The name as it is counts as a choice, not as a name in use.
  Press("ok");
  EXPECT_EQ(Global("gReturnValue"), "'O'Neil \\ Co'");
  EXPECT_EQ(Global("gNameEntry"), "nil");
}

TEST_F(PlayerScriptsTest, TheListActsOnlyOnAChosenPlayer)
{
  for (const char* name : {"Ann", "Bob", "Cy"}) Settings()->CreateNewUser(name);
  Settings()->SetCurrentUser(-1);
  Open("chooseplayer.lua");
  TChoosePlayer* list = Find<TChoosePlayer>("players");
  ASSERT_NE(list, nullptr) << mLog;
  EXPECT_EQ(list->GetCurrentSelectedUser(), -1);
  // Nothing chosen: Delete deletes nobody, OK makes nobody current.
  Press("delete");
  EXPECT_EQ(Settings()->GetNumUsers(), 3);
  Press("ok");
  EXPECT_EQ(Settings()->GetCurrentUser(), -1);
  EXPECT_EQ(Global("gReturnValue"), "false");
  Lua("gReturnValue = nil");

  // The chosen one goes; the rows close up and the one before it is chosen.
  Find<TButton>("button1")->SetOn(true);
  Press("delete");
  ASSERT_EQ(Settings()->GetNumUsers(), 2);
  EXPECT_EQ(Settings()->GetUserName(1), "Cy");
  EXPECT_EQ(list->GetCurrentSelectedUser(), 0);
  EXPECT_TRUE(Shown("button1"));
  EXPECT_FALSE(Shown("button2"));
  // Deleting the last player leaves no hidden row chosen.
  Press("delete");
  Find<TButton>("button0")->SetOn(true);
  Press("delete");
  EXPECT_EQ(Settings()->GetNumUsers(), 0);
  EXPECT_EQ(list->GetCurrentSelectedUser(), -1);
  EXPECT_FALSE(Shown("delete"));
  Press("ok");
  EXPECT_EQ(Global("gReturnValue"), "true");
}

TEST_F(PlayerScriptsTest, OkMakesTheChosenRowCurrent)
{
  for (const char* name : {"Ann", "Bob"}) Settings()->CreateNewUser(name);
  Open("chooseplayer.lua");
  TChoosePlayer* list = Find<TChoosePlayer>("players");
  ASSERT_NE(list, nullptr) << mLog;
  EXPECT_EQ(list->GetCurrentSelectedUser(), 1);
  Find<TButton>("button0")->SetOn(true);
  Press("ok");
  EXPECT_EQ(Settings()->GetCurrentUser(), 0);
  EXPECT_EQ(Global("gReturnValue"), "true");
}

TEST_F(PlayerScriptsTest, TheListShowsNamesAsTyped)
{
  Settings()->CreateNewUser("<font color='ff0000ff'>Ann\\");
  Open("chooseplayer.lua");
  TButton* row = Find<TButton>("button0");
  ASSERT_NE(row, nullptr) << mLog;
  EXPECT_EQ(row->GetLabel(), "\\<font color='ff0000ff'>Ann\\\\");
  // The name itself is unchanged.
  EXPECT_EQ(Eval("GetSelectedPlayerName()"), "'<font color='ff0000ff'>Ann\\'");
}
