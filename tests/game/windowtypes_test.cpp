// The game's window types: registered in their one order, each making its own class from
// script text, and the game's classes replacing the framework's under the same name.
#include "windowtypes.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ui/slider.h"
#include "core/ui/textedit.h"
#include "core/ui/windowscript.h"
#include "foundation/loader.h"
#include "foundation/startloader.h"
#include "level/gvepanelfinish.h"
#include "level/gvepanelstart.h"
#include "level/gvepanelupgrade.h"
#include "level/gvgameloop.h"
#include "level/gvpanelfail.h"
#include "level/gvpanelstars.h"
#include "level/gvpanelstart.h"
#include "level/gvpanelstatus.h"
#include "level/gvpaneltutorial.h"
#include "level/gvpanelwin.h"
#include "level/gvpanelwinvt.h"
#include "level/shpaneltutorial.h"
#include "screens/chooseplayer.h"
#include "screens/credits.h"
#include "screens/customtextedit.h"
#include "screens/help4.h"
#include "screens/hiscore.h"
#include "screens/mainmenu.h"
#include "screens/map.h"
#include "screens/medal.h"
#include "screens/options.h"
#include "screens/shbuttonspanel.h"
#include "screens/shpanelbuy.h"
#include "screens/shshoploop.h"
#include "../core/windowfixture.h"

// The whole list is compared at once, so a missing, extra, renamed or swapped type fails the test.
// A new type has to be entered here at the place where it is registered.
TEST(GameWindowTypes, AreRegisteredInTheirOneOrder)
{
  std::vector<std::string> names;
  for (const TGameWindowType& type : GameWindowTypes()) names.push_back(type.mName);
  // The types of the screens and of level play that are still to come take their places
  // between these.
  EXPECT_EQ(names, (std::vector<std::string>{"GVGameLoop", "GVPanelStatus", "GVPanelStars", "GVPanelStart", "GVPanelWin",
                                             "GVPanelFail", "GVEPanelStart", "GVEPanelFail", "GVEPanelUpgrade", "GVPanelTutorial",
                                             "SHPanelTutorial", "GVPanelWinVT", "SHShopLoop", "SHButtonsPanel", "SHPanelBuy", "StartLoader", "Loader", "MainMenu", "OptionsWindow", "Slider",
                                             "ChoosePlayerWindow", "CreditsWindow", "Map", "HiscoreWindow", "TextEdit",
                                             "MedalsWindow", "GVPanelHelp4"}));
}

// Goes from name to id to object: the script's id for the name must equal the class's own, and a
// window created from that id must be of that class. The second half catches a class whose id is
// known but which cannot be created.
TEST(GameWindowTypes, EachNameMakesItsClass)
{
  TWindowRun run;
  TWindowScript* script = run.wm->GetScript();
  RegisterGameWindowTypes(run.wm);
  // The script name and the class name do not always agree: "GVEPanelFail" makes a
  // TGVEPanelFinish, and "TextEdit" makes the game's TCustomTextEdit.
  struct Case
  {
    const char* name;
    TClassId id;
  } cases[] = {
      {"GVGameLoop", TGVGameLoop::ClassId()},
      {"GVPanelStatus", TGVPanelStatus::ClassId()},     {"GVPanelStars", TGVPanelStars::ClassId()},
      {"GVPanelStart", TGVPanelStart::ClassId()},       {"GVPanelWin", TGVPanelWin::ClassId()},
      {"GVPanelFail", TGVPanelFail::ClassId()},         {"GVEPanelStart", TGVEPanelStart::ClassId()},
      {"GVEPanelFail", TGVEPanelFinish::ClassId()},     {"GVEPanelUpgrade", TGVEPanelUpgrade::ClassId()},
      {"GVPanelTutorial", TGVPanelTutorial::ClassId()},
      {"SHPanelTutorial", TSHPanelTutorial::ClassId()}, {"GVPanelWinVT", TGVPanelWinVT::ClassId()},
      {"SHShopLoop", TSHShopLoop::ClassId()},   {"SHButtonsPanel", TSHButtonsPanel::ClassId()},
      {"SHPanelBuy", TSHPanelBuy::ClassId()},
      {"StartLoader", TStartLoader::ClassId()}, {"Loader", TLoader::ClassId()},
      {"MainMenu", TMainMenu::ClassId()},       {"OptionsWindow", TOptions::ClassId()},
      {"Slider", TSlider::ClassId()},           {"ChoosePlayerWindow", TChoosePlayer::ClassId()},
      {"Map", TMap::ClassId()},                 {"TextEdit", TCustomTextEdit::ClassId()},
      {"CreditsWindow", TCredits::ClassId()},   {"HiscoreWindow", THiscore::ClassId()},
      {"MedalsWindow", TMedal::ClassId()},      {"GVPanelHelp4", THelp4::ClassId()},
  };
  for (const Case& c : cases)
  {
    EXPECT_EQ(script->GetWindowType(c.name), c.id) << c.name;
    TWindow* made = TWindow::CreateFromId(script->GetWindowType(c.name));
    // An ASSERT, because the next line calls a method on the window and a null pointer would end
    // the whole test program.
    ASSERT_NE(made, nullptr) << c.name;
    EXPECT_TRUE(made->IsKindOf(c.id)) << c.name;
    // The window is given to no parent here, so the test deletes it itself.
    delete made;
  }
  // Nothing without a manager, and nothing breaks.
  RegisterGameWindowTypes(nullptr);
}

namespace {

// A file that cannot be opened gives an empty string, not an error. The script count checked
// further down is what keeps a scan from passing with nothing read.
std::string ReadText(const std::filesystem::path& path)
{
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Lua text without its comments and with every string emptied, so only code is left.
std::string CodeOnly(const std::string& lua)
{
  // One pass with a single index; each branch moves it past what it has handled. For example,
  // Foo{name="A"} -- note becomes Foo{name=""} with the comment gone, so a capitalised word in a
  // text or remark is not taken for a call.
  std::string code;
  for (size_t i = 0; i < lua.size();)
  {
    if (lua.compare(i, 2, "--") == 0)
    {
      const bool block = lua.compare(i + 2, 2, "[[") == 0;
      // A line comment stops at its newline and leaves it to be copied, so the code on the two
      // lines stays apart. A block comment is skipped together with its two closing brackets, and
      // one that is never closed runs to the end of the text.
      const size_t end = block ? lua.find("]]", i) : lua.find('\n', i);
      i = end == std::string::npos ? lua.size() : end + (block ? 2 : 0);
    }
    else if (lua.compare(i, 2, "[[") == 0)
    {
      const size_t end = lua.find("]]", i + 2);
      // The empty pair of quotes marks where the string stood and keeps the code before and after
      // it from running together.
      code += "\"\"";
      i = end == std::string::npos ? lua.size() : end + 2;
    }
    else if (lua[i] == '"' || lua[i] == '\'')
    {
      // Steps over the opening quote. The loop below then takes a backslash and the character
      // after it as one, so an escaped quote does not end the string; a newline ends an unclosed
      // one.
      const char quote = lua[i++];
      while (i < lua.size() && lua[i] != quote && lua[i] != '\n') i += lua[i] == '\\' ? 2 : 1;
      code += "\"\"";
      ++i;
    }
    else
    {
      code += lua[i++];
    }
  }
  return code;
}

// Adds the first capture group of each match to the set, so a name found many times is kept once.
// The pattern must have a group 1.
void Collect(const std::string& text, const std::regex& pattern, std::set<std::string>* into)
{
  for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
    into->insert((*it)[1]);
}

}  // namespace

// A capitalised global a window script calls is a window type, a function of the scripts or
// of the framework's start-up script, or a function the framework or the game binds; so a
// misspelled type name is caught here rather than as a missing window at run time.
TEST(GameWindowTypes, TheWindowScriptsCallOnlyRegisteredTypesAndKnownFunctions)
{
  const std::filesystem::path root = QUILLON_SOURCE_DIR;
  TWindowRun run;
  TWindowScript* script = run.wm->GetScript();
  ASSERT_NE(script, nullptr);
  RegisterGameWindowTypes(run.wm);

  // A capitalised word followed by ( or {, unless a dot, a colon or a word character stands before
  // it. So Foo { counts as a call of Foo, while self:Foo( and gui.Foo( are members and are left
  // out.
  const std::regex call(R"((?:^|[^.:\w])([A-Z]\w*)\s*[({])");
  // Three ways a script brings in a name, each with its own group: function Foo(, Foo = function,
  // and local Foo = with any value.
  const std::regex defined(
      R"(function\s+([A-Za-z_]\w*)\s*\(|([A-Za-z_]\w*)\s*=\s*function\b|local\s+([A-Za-z_]\w*)\s*=)");
  // The game's script globals, bound one per line as ("Name", &TClass::Method) or named by
  // a constant kSomethingGlobal = "Name".
  const std::regex bound(R"re("([A-Z]\w*)"\s*,\s*&T\w*::(\w+))re");
  const std::regex boundByName(R"re(k\w*Global\w*\s*=\s*"([A-Z]\w*)")re");

  std::set<std::string> known;
  // Only one of the three groups takes part in a match, so the matched flag picks out the one that
  // holds the name.
  auto addDefined = [&](const std::string& code) {
    for (std::sregex_iterator it(code.begin(), code.end(), defined), end; it != end; ++it)
      for (int g = 1; g <= 3; ++g)
        if ((*it)[g].matched) known.insert((*it)[g]);
  };
  addDefined(CodeOnly(ReadText(root / "src/core/ui/ScreenInit")));
  for (const char* folder : {"game", "src"})
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder))
    {
      // The names in windowtypes.cpp have to be found through GetWindowType below, so they are not
      // gathered here as known functions.
      if (entry.path().extension() != ".cpp" || entry.path().filename() == "windowtypes.cpp")
        continue;
      const std::string text = ReadText(entry.path());
      // A name paired with &TClass::ClassId stands for a window type, not a function. It is
      // skipped, so that only registration can make it pass.
      for (std::sregex_iterator it(text.begin(), text.end(), bound), end; it != end; ++it)
        if ((*it)[2] != "ClassId") known.insert((*it)[1]);
      Collect(text, boundByName, &known);
    }

  // Called name to the files that call it, so a failure can say where to look. The check waits
  // until all scripts are read, because a script may call a function that another one, read later,
  // defines.
  std::map<std::string, std::set<std::string>> calls;
  int scripts = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "assets"))
  {
    if (entry.path().extension() != ".lua") continue;
    ++scripts;
    const std::string code = CodeOnly(ReadText(entry.path()));
    addDefined(code);
    std::set<std::string> names;
    Collect(code, call, &names);
    for (const std::string& name : names) calls[name].insert(entry.path().filename().string());
  }
  // Guards against an empty pass: with few or no scripts found there would be hardly any calls to
  // check.
  ASSERT_GT(scripts, 20);

  lua_State* L = script->GetState();
  int types = 0;
  for (const auto& named : calls)
  {
    const std::string& name = named.first;
    // An id of 0 means that no type is registered under the name.
    if (script->GetWindowType(name.c_str()) != 0)
    {
      ++types;
      continue;
    }
    // Functions bound by the framework are found as live globals of the script state.
    // lua_getglobal pushes one value even for an unknown name (nil), so the pop below keeps the
    // stack level on each round.
    lua_getglobal(L, name.c_str());
    const bool global = !lua_isnil(L, -1);
    lua_pop(L, 1);
    std::string where;
    for (const std::string& file : named.second) where += " " + file;
    EXPECT_TRUE(global || known.count(name))
        << name << " is no registered window type nor a known function; in" << where;
  }
  // The scripts make most of the game's windows by their type names.
  EXPECT_GT(types, 25);
}
