/*
 * Tests the page that lists other games from an XML data file. SetupXSell reads the file, fills
 * and shows or hides child windows found by name, and stores the links; LaunchGameLink then hands
 * a stored link to OpenBrowser if it passes IsWebAddress. Slot 0 is the site link and slots 1 to 7
 * are the games, so SetupXSell has to run before a link can open. Scripts reach the same two calls
 * as global functions, which act on the newest page.
 */
#include "core/ui/xsellwindow.h"

#include <string>
#include <vector>

#include "core/ui/button.h"
#include "core/io/file.h"
#include "core/ui/message.h"
#include "core/ui/text.h"
#include "core/ui/windowscript.h"
#include "../widgetrun.h"

namespace {

// Keeps the addresses it is asked to open.
class TProbeXSell : public TXSellWindow
{
public:
  // Grows with each opened address until a test clears it, so expected lists are cumulative.
  std::vector<std::string> opened;

protected:
  // Replaces the step that would start a real browser; an address recorded here has already passed
  // the page's own check.
  void OpenBrowser(const str& url) override { opened.push_back(url.c_str()); }
};

// Three games with an unrelated element between the first two, which must not use up a row. The
// second has no link text and carries escaped markup, the third has a link that is stored but not
// opened, and there is no site link.
const char* kThreeGames =
    "<xsell>"
    "<gameinfo description=\"First game.\" linktext=\"Play it\" link=\"http://example.com/one\"/>"
    "<other description=\"ignored\"/>"
    "<gameinfo description=\"Second &lt;b&gt;game&lt;/b&gt;.\" link=\"https://example.com/two\"/>"
    "<gameinfo description=\"Third.\" linktext=\"Get\" link=\"javascript:alert(1)\"/>"
    "<centertext text1=\"Line one\" text2=\"Line two\"/>"
    "</xsell>";

// Builds a page with all the child names SetupXSell looks for. The sizes are chosen so that the
// shift by half a window is easy to follow in the position checks.
class TXSellTest : public widgetrun::TWidgetTest
{
protected:
  void SetUp() override
  {
    // The base class comes first, because Create needs the windows it sets up.
    widgetrun::TWidgetTest::SetUp();
    xsell = Create(new TProbeXSell, "{ x = 50, y = 40, w = 700, h = 500 }");
    // Eight rows are made although a page takes seven games, so the last one shows that surplus
    // rows are hidden. Row n lies at y = 20 + 40 * n: row 1 at 60, row 8 at 340.
    for (int n = 1; n <= 8; ++n)
    {
      std::string y = std::to_string(20 + 40 * n);
      Create(new TText(false), "{ name = 'descrip" + std::to_string(n) + "', x = 10, y = " + y + ", w = 300, h = 30 }",
             xsell);
      Create(new TWindow, "{ name = 'xsellbutton" + std::to_string(n) + "', x = 400, y = " + y + ", w = 40, h = 20 }",
             xsell);
    }
    Create(new TText(false), "{ name = 'centertext1', x = 10, y = 400, w = 300, h = 30 }", xsell);
    // Not a text window: left alone.
    Create(new TWindow, "{ name = 'centertext2', x = 10, y = 440, w = 300, h = 30 }", xsell);
    Create(new TWindow, "{ name = 'gamesite', x = 500, y = 400, w = 100, h = 50 }", xsell);
    // The odd size shows the rounding of the half: 61 / 2 gives 30 and 31 / 2 gives 15.
    Create(new TWindow, "{ name = 'sitelogo', x = 600, y = 300, w = 61, h = 31 }", xsell);
  }

  void TearDown() override
  {
    // Memory files are registered outside the fixture, so the data is withdrawn here; otherwise
    // the test for an absent file could find what an earlier test left.
    TFile::AddMemoryFile(TXSellWindow::kDataFile, nullptr, 0);
    widgetrun::TWidgetTest::TearDown();
  }

  // Stores the text without its terminating zero, so the parser has to go by the length.
  static void SetData(const char* xml)
  {
    glrun::AddFile(TXSellWindow::kDataFile, std::vector<unsigned char>(xml, xml + strlen(xml)));
  }

  // Gives null for an unknown name, which the three helpers below do not check; they are for
  // children known to exist.
  TWindow* Child(const std::string& name) { return xsell->GetChildWindow(str(name.c_str()), -1); }
  bool Visible(const std::string& name) { return (Child(name)->GetFlags() & TWindow::kEnabled) != 0; }
  // Works only on text windows: the cast gives null for others, such as centertext2.
  std::string TextOf(const std::string& name) { return Child(name)->GetCast<TText>()->GetText().c_str(); }
  TPoint Corner(const std::string& name)
  {
    const TRect& r = Child(name)->GetRect();
    return TPoint{r.left, r.top};
  }

  TProbeXSell* xsell = nullptr;
};

TEST_F(TXSellTest, FillsThePageFromTheDataFile)
{
  SetData(kThreeGames);
  xsell->SetupXSell();
  EXPECT_EQ(TextOf("descrip1"),
            "First game. <u><font color=\"003cff\"><a id='xsellbutton1'>Play it</a></font></u>");
  // Without link text the description stands alone; its own markup is kept.
  EXPECT_EQ(TextOf("descrip2"), "Second <b>game</b>.");
  EXPECT_EQ(TextOf("descrip3"), "Third. <u><font color=\"003cff\"><a id='xsellbutton3'>Get</a></font></u>");
  EXPECT_EQ(xsell->GetLink(1), "http://example.com/one");
  EXPECT_EQ(xsell->GetLink(2), "https://example.com/two");
  EXPECT_EQ(TextOf("centertext1"), "Line one");
  // The element between the games is not counted, so exactly rows 1 to 3 are shown.
  for (int n = 1; n <= 8; ++n)
  {
    EXPECT_EQ(Visible("descrip" + std::to_string(n)), n <= 3) << n;
    EXPECT_EQ(Visible("xsellbutton" + std::to_string(n)), n <= 3) << n;
  }
  // No site link in the file.
  EXPECT_FALSE(Visible("gamesite"));
  EXPECT_EQ(xsell->GetLink(0), "");
}

TEST_F(TXSellTest, OnlySevenGamesAndTheFirstSiteLink)
{
  // Of two site links the first one wins, and of nine games the last two are dropped.
  std::string xml = "<xsell><sitelink link=\"https://maker.example/\"/><sitelink link=\"http://second.example/\"/>";
  for (int n = 1; n <= 9; ++n)
    xml += "<gameinfo description=\"Game " + std::to_string(n) + "\" link=\"http://g" + std::to_string(n) + ".example/\"/>";
  xml += "</xsell>";
  SetData(xml.c_str());
  xsell->SetupXSell();
  EXPECT_EQ(TextOf("descrip7"), "Game 7");
  EXPECT_EQ(xsell->GetLink(7), "http://g7.example/");
  EXPECT_FALSE(Visible("descrip8"));
  EXPECT_TRUE(Visible("gamesite"));
  EXPECT_EQ(xsell->GetLink(0), "https://maker.example/");
  // Game 8 was in the file, but no slot was kept for it.
  EXPECT_EQ(xsell->GetLink(8), "");
}

TEST_F(TXSellTest, AbsentFileHidesTheGamesAndStillCentres)
{
  testing::internal::CaptureStderr();
  xsell->SetupXSell();
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("xsell/xsell.xml"), std::string::npos) << log;
  for (int n = 1; n <= 8; ++n)
  {
    EXPECT_FALSE(Visible("descrip" + std::to_string(n)));
    EXPECT_FALSE(Visible("xsellbutton" + std::to_string(n)));
  }
  // Unlike a file without a site link, a missing file leaves the site button shown.
  EXPECT_TRUE(Visible("gamesite"));
  EXPECT_EQ(TextOf("descrip1"), "");
  // Old corners become centres, in the page's own coordinates.
  EXPECT_EQ(Corner("xsellbutton1").x, 380);
  EXPECT_EQ(Corner("xsellbutton1").y, 50);
  EXPECT_EQ(Corner("sitelogo").x, 570);
  EXPECT_EQ(Corner("sitelogo").y, 285);
  // Each window moves left and up by half its size: xsellbutton1 from (400, 60) by (20, 10) to
  // (380, 50), sitelogo from (600, 300) by (30, 15) to (570, 285), and gamesite from x 500 by 50
  // to 450.
  EXPECT_EQ(Corner("gamesite").x, 450);

  // Each call moves them again.
  xsell->SetupXSell();
  // The shift starts from the current corner, not the original one: 380 - 20 = 360, and 285 - 15 =
  // 270 for the logo.
  EXPECT_EQ(Corner("xsellbutton1").x, 360);
  EXPECT_EQ(Corner("sitelogo").y, 270);

  // Well-formed XML with another root element brings no games.
  SetData("<notxsell/>");
  xsell->SetupXSell();
  EXPECT_FALSE(Visible("descrip1"));
}

TEST_F(TXSellTest, DamagedFilesGiveWhatTheyHold)
{
  const char* damaged[] = {
      "<xsell><gameinfo description=\"Cut",
      "<xsell><gameinfo description=\"One\" link=\"http://a.example/\"/><gameinfo",
      "\x01\x02ZXML\xff\xff",
      "",
  };
  // What a cut file yields may vary; the loop asks only that setup returns and that the last row
  // and slot stay empty.
  for (const char* xml : damaged)
  {
    SetData(xml);
    testing::internal::CaptureStderr();
    xsell->SetupXSell();
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(Visible("descrip8")) << xml;
    EXPECT_FALSE(xsell->GetLink(7).length() != 0) << xml;
  }
  // A game that was complete before the cut is kept.
  SetData("<xsell><gameinfo description=\"One\" link=\"http://a.example/\"/><gameinfo");
  xsell->SetupXSell();
  EXPECT_EQ(xsell->GetLink(1), "http://a.example/");
}

TEST_F(TXSellTest, OnlyWebAddressesReachTheBrowser)
{
  // Fills slots 1 to 7 and the site link in slot 0. Only slots 1 and 4 hold acceptable addresses:
  // the scheme may be in capitals, and &amp; is decoded to & before the address is used.
  SetData("<xsell><gameinfo link=\"http://example.com/one\"/><gameinfo link=\"\"/>"
          "<gameinfo link=\"javascript:alert(1)\"/><gameinfo link=\"HTTPS://Example.com/a?b=c&amp;d\"/>"
          "<gameinfo link=\"file:///etc/passwd\"/><gameinfo link=\"http://host/a b\"/>"
          "<gameinfo link=\"http://\"/><sitelink link=\"--new-window http://x\"/></xsell>");
  xsell->SetupXSell();
  testing::internal::CaptureStderr();
  // Runs past both ends of the slots, so numbers such as -2 and 9 must be ignored.
  for (int n = -2; n <= 9; ++n) xsell->LaunchGameLink(n);
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(xsell->opened.size(), 2u);
  EXPECT_EQ(xsell->opened[0], "http://example.com/one");
  EXPECT_EQ(xsell->opened[1], "HTTPS://Example.com/a?b=c&d");

  // Covers a missing slash, other schemes, an empty host, a host starting with a dash, and a line
  // break or quote inside the address.
  const char* refused[] = {"", "http:/x", "ftp://x", "http://-x", "http:///x", "https://x\ny", "http://x\"y", "mailto:a@b"};
  for (const char* url : refused) EXPECT_FALSE(TXSellWindow::IsWebAddress(url)) << url;
  EXPECT_TRUE(TXSellWindow::IsWebAddress("http://a"));
}

TEST_F(TXSellTest, ScriptsReachTheNewestWindow)
{
  SetData(kThreeGames);
  // Link 0 opens nothing, because this data has no site link; hence the single address below.
  manager->GetScript()->DoLuaString("SetupXSell(); LaunchGameLink(2); LaunchGameLink(0)", -1, 0);
  EXPECT_EQ(TextOf("descrip2"), "Second <b>game</b>.");
  ASSERT_EQ(xsell->opened.size(), 1u);
  EXPECT_EQ(xsell->opened[0], "https://example.com/two");

  // A window that is gone takes no more calls.
  TProbeXSell* second = new TProbeXSell;
  delete second;
  testing::internal::CaptureStderr();
  manager->GetScript()->DoLuaString("LaunchGameLink(1)", -1, 0);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(log.empty());
  EXPECT_EQ(xsell->opened.size(), 1u);
}

TEST_F(TXSellTest, ScriptsCreateThePageByTypeName)
{
  SetData(kThreeGames);
  // The constructor's result is called to create the window under recorder. As the newest page it
  // receives SetupXSell, which must cope with having only one of the expected children.
  manager->DoLuaString(recorder,
                       "XSellWindow{ name = 'more', x = 0, y = 0, w = 400, h = 300, "
                       "Text{ name = 'descrip1', x = 10, y = 10, w = 300, h = 30 } }() "
                       "SetupXSell()");
  TWindow* more = recorder->GetChildWindow("more", 1);
  ASSERT_NE(more, nullptr);
  ASSERT_NE(more->GetCast<TXSellWindow>(), nullptr);
  TWindow* text = more->GetChildWindow("descrip1", 1);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetCast<TText>()->GetText(),
            "First game. <u><font color=\"003cff\"><a id='xsellbutton1'>Play it</a></font></u>");
}

TEST_F(TXSellTest, CreatedByTypeName)
{
  // The caller owns the window made from a class id.
  TWindow* w = TWindow::CreateFromId(TXSellWindow::ClassId());
  ASSERT_NE(w, nullptr);
  EXPECT_NE(w->GetCast<TXSellWindow>(), nullptr);
  EXPECT_STREQ(w->GetTypeName(), "TXSellWindow");
  delete w;
}

TEST_F(TXSellTest, AClickOnAGameButtonReachesTheBrowserOnlyWithAWebAddress)
{
  SetData("<xsell><gameinfo description=\"One\" link=\"http://example.com/one\"/>"
          "<gameinfo description=\"Two\" link=\"javascript:alert(1)\"/>"
          "<gameinfo description=\"Three\" link=\"\"/>"
          "<gameinfo description=\"Four\" link=\"https://example.com/four\"/></xsell>");
  // The fixture's page stays out of the way of the clicks; the newest page takes the calls.
  xsell->SetFlags(xsell->GetFlags() & ~unsigned(TWindow::kEnabled));
  TProbeXSell* page = Create(new TProbeXSell, "{ x = 20, y = 20, w = 700, h = 500 }");
  for (int n = 1; n <= 4; ++n)
    Create(new TButton, "{ name = 'xsellbutton" + std::to_string(n) + "', x = 400, y = " + std::to_string(40 * n) +
                            ", w = 40, h = 20, command = function() LaunchGameLink(" + std::to_string(n) + ") end }",
           page);
  Create(new TButton, "{ name = 'beyond', x = 100, y = 300, w = 40, h = 20, command = function() LaunchGameLink(8) end }",
         page);
  Create(new TButton, "{ name = 'before', x = 200, y = 300, w = 40, h = 20, command = function() LaunchGameLink(-1) end }",
         page);
  // Has to come before the clicks: it stores the links and also moves the game buttons, the first
  // from (400, 40) to (380, 30) within the page.
  page->SetupXSell();
  // Takes the button's rectangle at the time of the click and hits its middle, so the shift made
  // by SetupXSell does not matter. A failed ASSERT leaves only this lambda, not the test.
  auto clickOn = [&](const char* name) {
    TWindow* button = page->GetChildWindow(name, -1);
    ASSERT_NE(button, nullptr) << name;
    TRect r;
    button->GetWindowRect(&r);
    Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  };
  lua_State* L = manager->GetScript()->GetState();
  // Reads a script global as text; false and nil both come back as "nil".
  auto global = [&](const char* name) {
    lua_getglobal(L, name);
    std::string value = lua_isstring(L, -1) ? lua_tostring(L, -1) : lua_toboolean(L, -1) ? "true" : "nil";
    lua_pop(L, 1);
    return value;
  };
  // Records the name of each message in seen and ends on stop. Returned as a function, it runs as
  // the script's coroutine and sleeps in WaitForMessage between clicks.
  const char* loop =
      "return function()\n"
      "  while true do\n"
      "    local m = WaitForMessage()\n"
      "    if m then seen = seen .. m.name .. ';' end\n"
      "    if m and m.name == 'stop' then break end\n"
      "  end\n"
      "  loopDone = true\n"
      "end";
  auto stop = [&] { manager->OnScriptMessage(CreateNamedMessage(TMessage::kUserMessageBase, "stop"), nullptr); };

  // Empties both queues first, since leftovers would be taken by the loop and show up in seen.
  manager->DoLuaString(modal, "gMessageQueue = {} gCommandQueue = {} seen = '' loopDone = nil");
  testing::internal::CaptureStderr();
  manager->DoLuaString(modal, loop);
  EXPECT_TRUE(manager->GetScript()->CoroutineActive());
  struct TCase
  {
    const char* button;
    std::vector<std::string> opened;
  };
  // The lists add up over the run: the first four clicks open nothing, then each good link adds
  // one address.
  const TCase cases[] = {
      {"xsellbutton2", {}},
      {"xsellbutton3", {}},
      {"beyond", {}},
      {"before", {}},
      {"xsellbutton1", {"http://example.com/one"}},
      {"xsellbutton4", {"http://example.com/one", "https://example.com/four"}},
  };
  for (const TCase& c : cases)
  {
    clickOn(c.button);
    EXPECT_EQ(page->opened, c.opened) << c.button;
  }
  stop();
  std::string log = testing::internal::GetCapturedStderr();
  // A message arrives for each click, in click order, whether or not its link may be opened.
  EXPECT_EQ(global("seen"),
            "LuaAction:xsellbutton2;LuaAction:xsellbutton3;LuaAction:beyond;LuaAction:before;"
            "LuaAction:xsellbutton1;LuaAction:xsellbutton4;stop;");
  EXPECT_NE(log.find("javascript:alert(1)"), std::string::npos) << log;
  EXPECT_EQ(global("loopDone"), "true");
  EXPECT_TRUE(xsell->opened.empty());

  // A click while no screen script runs leaves its command in gCommandQueue; the next
  // loop runs it on a wake-up that brings no command of its own.
  const TCase queued[] = {
      {"xsellbutton3", {}},
      {"xsellbutton2", {}},
      {"xsellbutton1", {"http://example.com/one"}},
  };
  for (const TCase& c : queued)
  {
    // Cleared for each case, so here the expected lists stand alone.
    page->opened.clear();
    manager->DoLuaString(modal, "seen = '' loopDone = nil");
    clickOn(c.button);
    // Without a running loop the click only queues its command, so nothing may have opened yet.
    EXPECT_TRUE(page->opened.empty()) << c.button;
    testing::internal::CaptureStderr();
    manager->DoLuaString(modal, loop);
    // The stop message carries no command; by the time the loop has ended on it, the queued
    // command must have run.
    stop();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(global("seen"), std::string("LuaAction:") + c.button + ";stop;");
    EXPECT_EQ(page->opened, c.opened) << c.button;
    EXPECT_EQ(global("loopDone"), "true") << c.button;
  }
}

}  // namespace
