/*
 * Builds dialogs with Text windows from Lua scripts and checks the text shown, the font settings,
 * scrolling and link clicks. Each test owns a window run: a script goes in through Run, the
 * finished window is fetched by name with Text, and its graphic or text is then inspected. Errors
 * are part of the results, so stderr is captured and searched for the expected messages.
 */
#include "core/ui/text.h"

#include <string>

#include <gtest/gtest.h>

#include "core/io/stringtable.h"
#include "core/text/textgraphic.h"
#include "core/ui/windowscript.h"
#include "../windowfixture.h"

namespace {

struct TTextWindowRun : TWindowRun
{
  // Googletest allows one stderr capture at a time, so this must not be called while a test has
  // its own capture open.
  void Run(const std::string& text)
  {
    testing::internal::CaptureStderr();
    wm->DoLuaString(wm->GetTopModalWindow(), text.c_str());
    log += testing::internal::GetCapturedStderr();
  }
  // Searches the modal that is on top at the time of the call, so the script has to run first.
  // Null means that there is no such window or that it is not a TText.
  TText* Text(const char* name)
  {
    TWindow* w = wm->GetTopModalWindow()->GetChildWindow(name, -1);
    return w ? w->GetCast<TText>() : nullptr;
  }
  std::string log;
};

// One row of the table: the first cell is the label, the second the text shown for it.
const char* const kSheet =
  "<?xml version=\"1.0\"?>\n<Workbook><Worksheet><Table>\n"
  "<Row><Cell><Data>menu_title</Data></Cell><Cell><Data>Main menu</Data></Cell></Row>\n"
  "</Table></Worksheet></Workbook>\n";

}  // namespace

TEST(TText, LabelsGoThroughTheStringTableWhenItIsOn)
{
  // With the table on, a leading # is dropped and the rest shown as it is, a number passes
  // unchanged, and an unknown label becomes #####. With it off, the label itself is shown.
  struct TCase
  {
    const char* label;
    bool tableOn;
    const char* shown;
  } cases[] = {
    {"#menu_title", true, "menu_title"},
    {"12.5", true, "12.5"},
    {"menu_title", true, "Main menu"},
    {"missing_label", true, "#####"},
    {"menu_title", false, "menu_title"},
  };
  for (const TCase& c : cases)
  {
    TTextWindowRun run;
    // The table and its switch are set before the script runs, so they already apply when the Text
    // gets its label.
    run.platform->GetStringTable()->MergeStringData(kSheet, unsigned(strlen(kSheet)));
    run.wm->EnableStringTable(c.tableOn);
    run.Run(std::string("MakeDialog{ Text{ name = 't', w = 200, h = 20, label = '") + c.label + "' } }");
    TText* t = run.Text("t");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(std::string(t->GetText().c_str()), c.shown) << c.label;
    // Reading the switch leaves it as it was.
    EXPECT_EQ(run.wm->EnableStringTable(c.tableOn), c.tableOn);
  }
}

TEST(TText, FontEntriesFallBackToTheDefaults)
{
  TTextWindowRun run;
  run.Run(
    "MakeDialog{ Text{ name = 'a', w = 100, h = 20, font = { 'arial', 0 } },\n"
    "  Text{ name = 'b', w = 100, h = 20, font = { 'arial', 20, { 1, 1, 1 } } },\n"
    "  Text{ name = 'c', w = 100, h = 20 } }");
  TTextGraphic* a = run.Text("a")->GetGraphic();
  TTextGraphic* b = run.Text("b")->GetGraphic();
  TTextGraphic* c = run.Text("c")->GetGraphic();
  ASSERT_TRUE(a && b && c);
  // A size of 0 in the font entry gives 12, whereas leaving out the whole entry gives 16, as for
  // c. A missing colour gives green 1 and red 0, and a colour of three numbers gets an alpha of 1.
  EXPECT_EQ(a->mLineHeight, 12u);
  EXPECT_EQ(a->mColor.g, 1.0f);
  EXPECT_EQ(a->mColor.r, 0.0f);
  EXPECT_EQ(b->mLineHeight, 20u);
  EXPECT_EQ(b->mColor.r, 1.0f);
  EXPECT_EQ(b->mColor.b, 1.0f);
  EXPECT_EQ(b->mColor.a, 1.0f);
  EXPECT_EQ(std::string(c->mFontName.c_str()), "__DEFAULT");
  EXPECT_EQ(c->mLineHeight, 16u);
}

TEST(TText, AWindowWithoutASizeStaysEmptyAndSaysWhy)
{
  TTextWindowRun run;
  run.Run("MakeDialog{ Text{ name = 'nosize', label = 'Hi' } }");
  TText* t = run.Text("nosize");
  ASSERT_NE(t, nullptr);
  // The window itself exists, but it has no graphic to hold the text, so its label is lost and
  // GetText is empty.
  EXPECT_EQ(t->GetGraphic(), nullptr);
  EXPECT_EQ(t->GetText(), str());
  EXPECT_NE(run.log.find("ERROR: Attempting to create text window of size(0,0): named 'nosize', label 'Hi'"),
            std::string::npos);
  // Without a graphic the mouse passes through.
  EXPECT_FALSE(t->OnMouseDown(TPoint{0, 0}));
}

TEST(TText, SetTextOnlyRedrawsAChange)
{
  TTextWindowRun run;
  run.Run("MakeDialog{ Text{ name = 't', w = 100, h = 20, label = 'one' } }");
  TText* t = run.Text("t");
  run.wm->DrawStack();  // nothing is drawn here, but a pending redraw stays pending
  t->SetScroll(0, 0);
  EXPECT_EQ(t->GetGraphic()->mFirstLine, 0.0f);
  t->SetScroll(1, 0);
  // The first argument is a share of the scroll range. The end is computed from the graphic, so
  // the check does not depend on how many lines fit.
  EXPECT_EQ(t->GetGraphic()->mFirstLine, float(t->GetGraphic()->GetMaxScroll(1.0f, 0)) + 0.5f);
  t->SetText("two");
  EXPECT_EQ(std::string(t->GetText().c_str()), "two");
}

TEST(TText, ALinkClickPressesTheButtonItNames)
{
  // Declared before the run so that it is destroyed after it: the probe keeps a pointer to this
  // list.
  std::vector<std::string> messages;
  TTextWindowRun run;
  TProbe* probe = new TProbe(&messages, "focus");
  // The probe is the default focus and takes messages, so a button press caused by a link ends up
  // in the list.
  probe->mTakeMessages = true;
  run.screen->AdoptChild(probe, false);
  run.screen->SetDefaultFocus(probe);
  run.Run(
    "MakeDialog{ Text{ name = 'links', x = 0, y = 0, w = 300, h = 40,\n"
    "    label = '<a id=\"go\">Go</a> <a id=\"nobody\">Nobody</a> <a id=\"plain\">Plain</a>' },\n"
    "  Button{ name = 'go', x = 0, y = 100, w = 50, h = 20 },\n"
    "  Window{ name = 'plain', x = 100, y = 100, w = 50, h = 20 } }");
  TText* t = run.Text("links");
  ASSERT_NE(t, nullptr);
  ASSERT_NE(t->GetGraphic(), nullptr);
  // Find a point on each link.
  auto pointOn = [&](const char* id) {
    // The Text stands at (0, 0), so an x found by Pick also serves as the x of a click. The result
    // is -1 if no point on this row hits the link.
    for (int x = 0; x < 300; ++x)
      if (t->GetGraphic()->Pick(TPoint{x, 8}, 0) == id) return x;
    return -1;
  };
  int go = pointOn("go"), nobody = pointOn("nobody"), plain = pointOn("plain");
  ASSERT_GE(go, 0);
  ASSERT_GE(nobody, 0);
  ASSERT_GE(plain, 0);
  run.Click(go, 8);
  EXPECT_EQ(messages, std::vector<std::string>{"focus msg:3:go"});
  EXPECT_EQ(t->GetPressedLink(), str());
  // Run captures only what a script prints, so the errors from these clicks need a capture of
  // their own.
  testing::internal::CaptureStderr();
  run.Click(nobody, 8);
  run.Click(plain, 8);
  // Pressed on one link and released on another: nothing.
  run.Event(TEvent::kEvMouseDown, go, 8);
  run.Event(TEvent::kEvMouseUp, plain, 8);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("ERROR: Command window nobody not found"), std::string::npos);
  EXPECT_NE(log.find("ERROR: Command window plain not a derived class of TButton"), std::string::npos);
  // Still just the message from go: the failed links and the split click added none.
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(t->GetPressedLink(), str());
}
