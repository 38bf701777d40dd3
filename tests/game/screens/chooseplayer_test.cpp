// The player list: the names its script receives, at most ten of them and each exactly as
// typed, and the choice read back from its radio buttons.
#include "screens/chooseplayer.h"

#include <gtest/gtest.h>

#include "core/ui/button.h"
#include "foundation/settings.h"
#include "screenfixture.h"

namespace {

class ChoosePlayerTest : public screentest::TScreenTest
{
protected:
  void SetUp() override
  {
    TScreenTest::SetUp();
    // The list's script: notes what it is handed.
    Lua("function UpdatePlayerChoices( current, count, names )"
        "  gCurrent = current  gCount = count  gNames = table.concat( names, '|' )"
        "  gShown = table.getn( names ) end");
  }
  TChoosePlayer* Make(int buttons)
  {
    // One radio group, as the list's script makes it.
    std::string text = "MakeDialog{ ChoosePlayerWindow{ name = 'players', x = 0, y = 0, w = 400, h = 500, BeginGroup()";
    for (int i = 0; i < buttons; ++i)
      text += ", Button{ name = 'button" + std::to_string(i) + "', x = 0, y = " + std::to_string(40 * i) +
              ", w = 300, h = 40, type = kRadio" + " }";
    Lua(text + " } }");
    return Find<TChoosePlayer>("players");
  }
  void Add(const std::string& name) { Settings()->CreateNewUser(name.c_str()); }
};

}  // namespace

TEST_F(ChoosePlayerTest, TheScriptGetsTheFirstTenNamesAndTheWholeCount)
{
  for (int i = 0; i < 12; ++i) Add("p" + std::to_string(i));
  ASSERT_NE(Make(10), nullptr) << mLog;
  EXPECT_EQ(Global("gCount"), "12");
  EXPECT_EQ(Global("gShown"), "10");
  EXPECT_EQ(Global("gCurrent"), "11");
  EXPECT_EQ(Global("gNames"), "'p0|p1|p2|p3|p4|p5|p6|p7|p8|p9'");
}

// Names travel as script values: quotes, backslashes and anything that would end a string
// or run code in script text arrive unchanged and run nothing.
TEST_F(ChoosePlayerTest, NamesReachTheScriptExactlyAsTyped)
{
  const std::string names[] = {"O'Brien", "back\\slash", "]] gHacked = 1 --[[", "'); gHacked = 1; --"};
  for (const std::string& name : names) Add(name);
  mLog.clear();
  Make(4);
  EXPECT_EQ(Global("gNames"), "'" + names[0] + "|" + names[1] + "|" + names[2] + "|" + names[3] + "'");
  EXPECT_EQ(Global("gHacked"), "nil");
  EXPECT_EQ(mLog.find("Lua"), std::string::npos) << mLog;
}

TEST_F(ChoosePlayerTest, TheChoiceIsTheFirstButtonSwitchedOn)
{
  Add("Ann");
  Add("Bob");
  Add("Cy");
  Settings()->SetCurrentUser(1);
  Make(3);
  // Nothing switched on is no player at all, never the first one.
  EXPECT_EQ(Eval("GetCurrentSelectedUser()"), "-1");
  EXPECT_EQ(Eval("GetSelectedPlayerName()"), "''");
  EXPECT_EQ(Eval("UserChanged()"), "false");
  Find<TButton>("button0")->SetOn(true);
  EXPECT_EQ(Eval("UserChanged()"), "true");
  // Choosing a row lets go of the one chosen before.
  Find<TButton>("button2")->SetOn(true);
  EXPECT_EQ(Eval("GetCurrentSelectedUser()"), "2");
  EXPECT_EQ(Eval("GetSelectedPlayerName()"), "'Cy'");
  EXPECT_EQ(Eval("UserChanged()"), "true");
}

TEST_F(ChoosePlayerTest, ALostScriptFunctionIsLoggedAndTheGlobalsGoWithTheList)
{
  Lua("UpdatePlayerChoices = nil");
  Add("Ann");
  Make(1);
  EXPECT_NE(mLog.find("UpdatePlayerChoices"), std::string::npos) << mLog;
  EXPECT_EQ(Global("SetPlayerChoices"), "function");
  Close();
  for (const char* name : {"SetPlayerChoices", "GetCurrentSelectedUser", "GetSelectedPlayerName", "UserChanged"})
    EXPECT_EQ(Global(name), "nil") << name;
}
