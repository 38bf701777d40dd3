#include "core/ui/textedit.h"

#include <set>

#include "core/text/fontdata.h"
#include "core/text/textgraphic.h"
#include "sys/system.h"
#include "sys/timesource.h"
#include "../widgetrun.h"

namespace {

// Records every key decision and pastes from its own clipboard.
class TProbeEdit : public TTextEdit
{
public:
  bool KeyHit(eKeyType kind, char c) override
  {
    kinds.push_back(kind);
    return TTextEdit::KeyHit(kind, c);
  }
  int Count(eKeyType kind) const
  {
    int n = 0;
    for (eKeyType k : kinds) n += k == kind;
    return n;
  }

  std::vector<eKeyType> kinds;
  str clipboard;

protected:
  str ReadClipboard() override { return clipboard; }
};

class TTextEditTest : public widgetrun::TWidgetTest
{
protected:
  TProbeEdit* Edit(const std::string& keys = "", int y = 100, const std::string& name = "player")
  {
    std::string table = "{ x = 100, y = " + std::to_string(y) + ", w = 300, h = 30, name = '" + name + "'" +
                        (keys.empty() ? "" : ", " + keys) + " }";
    return Create(new TProbeEdit, table);
  }

  sys::TFakeTimeSource& Time() { return static_cast<sys::TFakeTimeSource&>(data->System().Time()); }

  // A cursor tag that the layout reads, not an escaped one.
  static bool HasCaretTag(const str& text)
  {
    for (int at = text.find(str("<cursor>")); at >= 0; at = text.find(str("<cursor>"), 0, unsigned(at) + 1))
    {
      int slashes = 0;
      while (at - slashes - 1 >= 0 && text[unsigned(at - slashes - 1)] == '\\') ++slashes;
      if (slashes % 2 == 0) return true;
    }
    return false;
  }

  // Moves the blink into its visible half and lets the edit show it.
  void ShowCaret(TTextEdit* edit)
  {
    while (!HasCaretTag(edit->GetGraphic()->mText))
    {
      Time().Advance(100);
      edit->UpdateText();
    }
  }

  int Changes() const { return recorder->Count(TMessage::kTextEditChanged); }
};

TEST_F(TTextEditTest, TypingInsertsAtTheCursor)
{
  TProbeEdit* edit = Edit();
  Click(110, 110);
  ASSERT_EQ(manager->GetFocusWindow(), edit);
  Type("abd");
  Key(TEvent::kLeft);
  Type("c");
  EXPECT_EQ(edit->GetText(), "abcd");
  EXPECT_EQ(edit->GetCursor(), 3);
  Key(TEvent::kRight);
  Send(TEvent::kEvChar, 0, 0, 8);
  EXPECT_EQ(edit->GetText(), "abc");
  Key(TEvent::kLeft);
  Key(TEvent::kLeft);
  Key(TEvent::kDelete);
  EXPECT_EQ(edit->GetText(), "ac");
  EXPECT_EQ(edit->GetCursor(), 1);
  // Four typed characters and one Backspace; moves and Delete say nothing.
  EXPECT_EQ(Changes(), 5);
  for (const widgetrun::THeard& h : recorder->heard)
  {
    if (h.type == TMessage::kTextEditChanged)
    {
      EXPECT_EQ(h.name, "player");
    }
  }
}

TEST_F(TTextEditTest, KeysAtTheEndsAreHandledAndRefused)
{
  TProbeEdit* edit = Edit("label = 'ab'");
  EXPECT_EQ(edit->GetCursor(), 2);
  EXPECT_TRUE(edit->OnKeyDown(TEvent::kRight, 0));
  EXPECT_TRUE(edit->OnKeyDown(TEvent::kDelete, 0));
  EXPECT_EQ(edit->Count(TTextEdit::kKeyRefused), 2);
  EXPECT_TRUE(edit->OnKeyDown(TEvent::kLeft, 0));
  EXPECT_TRUE(edit->OnKeyDown(TEvent::kLeft, 0));
  EXPECT_TRUE(edit->OnKeyDown(TEvent::kLeft, 0));
  EXPECT_EQ(edit->GetCursor(), 0);
  EXPECT_EQ(edit->Count(TTextEdit::kKeyRefused), 3);
  // Backspace at the start is refused and not handled.
  EXPECT_FALSE(edit->OnChar(8));
  EXPECT_EQ(edit->GetText(), "ab");
  // Plain letter keys stop at the edit; command keys and keys past Z do not.
  EXPECT_TRUE(edit->OnKeyDown('V', 0));
  EXPECT_FALSE(edit->OnKeyDown('Q', TEvent::kControl));
  EXPECT_FALSE(edit->OnKeyDown('a', 0));
  // Return reaches the modal's default button.
  EXPECT_FALSE(edit->OnChar(13));
  // Control characters and high bytes are not text.
  EXPECT_FALSE(edit->OnChar(3));
  EXPECT_FALSE(edit->OnChar(char(0xe9)));
  EXPECT_EQ(edit->GetText(), "ab");
}

TEST_F(TTextEditTest, LengthAndIgnoredCharacters)
{
  TProbeEdit* edit = Edit("length = 3, label = 'abc'");
  manager->SetFocusWindow(edit);
  EXPECT_FALSE(edit->OnChar('d'));
  EXPECT_EQ(edit->GetText(), "abc");
  EXPECT_EQ(edit->Count(TTextEdit::kKeyRefused), 1);

  TProbeEdit* spaced = Edit("ignore = ' '", 200, "spaced");
  manager->SetFocusWindow(spaced);
  Type("a b");
  EXPECT_EQ(spaced->GetText(), "ab");
  EXPECT_EQ(Changes(), 3);

  // A label longer than the limit stays whole, and is never a string-table label.
  TProbeEdit* labelled = Edit("length = 2, label = '#long label'", 300, "labelled");
  EXPECT_EQ(labelled->GetText(), "#long label");
  EXPECT_EQ(labelled->GetMaxLength(), 2);
}

TEST_F(TTextEditTest, PasteReplacesTheFilteredText)
{
  TProbeEdit* edit = Edit("length = 3, label = 'xy'");
  manager->SetFocusWindow(edit);
  edit->clipboard = "12345";
  Key('V', TEvent::kControl);
  EXPECT_EQ(edit->GetText(), "123");
  EXPECT_EQ(edit->GetCursor(), 3);

  TProbeEdit* spaced = Edit("ignore = ' '", 200, "spaced");
  spaced->clipboard = str("a b\tc\xc3\xa9");
  EXPECT_TRUE(spaced->OnKeyDown(TEvent::kPaste, 0));
  EXPECT_EQ(spaced->GetText(), "abc");
  EXPECT_EQ(Changes(), 0);

  // An empty clipboard leaves Control-V to others.
  spaced->clipboard = str();
  EXPECT_FALSE(spaced->OnKeyDown('V', TEvent::kControl));
  EXPECT_EQ(spaced->GetText(), "abc");
}

TEST_F(TTextEditTest, PasswordShowsStarsAndTheCaret)
{
  TProbeEdit* edit = Edit("password = true, label = 'ab'");
  EXPECT_TRUE(edit->IsPassword());
  EXPECT_EQ(edit->GetGraphic()->mText, "**");
  EXPECT_EQ(edit->GetText(), "ab");
  manager->SetFocusWindow(edit);
  edit->OnKeyDown(TEvent::kLeft, 0);
  ShowCaret(edit);
  EXPECT_EQ(edit->GetGraphic()->mText, "*<cursor>*");
  // The other half of the blink hides it again.
  Time().Advance(400);
  edit->UpdateText();
  EXPECT_EQ(edit->GetGraphic()->mText, "**");
}

TEST_F(TTextEditTest, BlinkRunsOnTheModalClock)
{
  TProbeEdit* edit = Edit("label = 'ab'");
  manager->SetFocusWindow(edit);
  modal->GetClock()->Start();
  bool seen[2] = {false, false};
  for (int i = 0; i < 12; ++i)
  {
    Time().Advance(100);
    modal->DoModalProcess(TTask::kEventLoopPass);
    seen[edit->GetGraphic()->mText == "ab<cursor>"] = true;
  }
  EXPECT_TRUE(seen[0]);
  EXPECT_TRUE(seen[1]);
  // Without the focus no caret shows.
  manager->SetFocusWindow(nullptr);
  edit->UpdateText();
  EXPECT_EQ(edit->GetGraphic()->mText, "ab");
}

TEST_F(TTextEditTest, TypedMarkupIsShownAsText)
{
  TProbeEdit* edit = Create(new TProbeEdit, "{ x = 0, y = 100, w = 800, h = 30, length = 200 }");
  manager->SetFocusWindow(edit);
  std::string typed = "<b>x</b><a id='q'>y</a><font size='40' face='typed.mvec'>z\\<cursor>";
  Type(typed);
  EXPECT_EQ(edit->GetText(), str(typed.c_str()));
  ShowCaret(edit);
  TTextGraphic* graphic = edit->GetGraphic();
  EXPECT_STREQ(graphic->mText.c_str(), ("\\<b>x\\</b>\\<a id='q'>y\\</a>\\<font size='40' face='typed.mvec'>z\\\\\\<cursor>"
                                "<cursor>"));
  EXPECT_EQ(graphic->mText.length(), 82u);
  std::set<TMvecFont*> fonts = {TFontData::GetInstance()->GetMvec("__DEFAULT"),
                                TFontData::GetInstance()->GetMvec("fonts/default.mvec")};
  int cursors = 0;
  ASSERT_EQ(graphic->mLines.size(), 1u);
  for (const TTextRun& run : graphic->mLines[0]->mRuns)
  {
    EXPECT_FALSE(run.mBold);
    EXPECT_TRUE(run.mLinkId.length() == 0);
    EXPECT_TRUE(run.mSize == 16 || run.mSize == 0) << run.mSize;
    EXPECT_TRUE(fonts.count(run.mFont) != 0);
    cursors += run.mCursor;
  }
  // Only the edit's own caret, not the typed one.
  EXPECT_EQ(cursors, 1);
}

TEST_F(TTextEditTest, ShownTextEscapesAroundTheCursor)
{
  EXPECT_EQ(TTextEdit::ShownText("a<b", -1), "a\\<b");
  EXPECT_EQ(TTextEdit::ShownText("a\\", 1), "a<cursor>\\\\");
  EXPECT_EQ(TTextEdit::ShownText("", 0), "<cursor>");
}

TEST_F(TTextEditTest, TabWalksTheRingOfTheModal)
{
  TProbeEdit* first = Edit("", 100, "first");
  TProbeEdit* second = Edit("", 150, "second");
  TProbeEdit* third = Edit("", 200, "third");
  ASSERT_TRUE(first->GetFocusRing());
  EXPECT_EQ(first->GetFocusRing(), third->GetFocusRing());
  EXPECT_EQ(first->GetFocusRing()->size(), 3u);
  manager->SetFocusWindow(first);
  Send(TEvent::kEvChar, 0, 0, 9);
  EXPECT_EQ(manager->GetFocusWindow(), second);
  Send(TEvent::kEvChar, 0, 0, 9);
  Send(TEvent::kEvChar, 0, 0, 9);
  EXPECT_EQ(manager->GetFocusWindow(), first);
  Type("x");
  EXPECT_EQ(first->GetText(), "x");
  EXPECT_EQ(Changes(), 1);

  // A destroyed edit leaves the ring.
  recorder->OrphanChild(second);
  delete second;
  EXPECT_EQ(first->GetFocusRing()->size(), 2u);
  manager->SetFocusWindow(third);
  EXPECT_FALSE(third->OnChar(9));
  EXPECT_EQ(manager->GetFocusWindow(), first);

  // Outside every modal there is no ring: Tab does nothing.
  TProbeEdit loose;
  loose.CheckRegistration();
  EXPECT_FALSE(loose.GetFocusRing());
  EXPECT_FALSE(loose.OnChar(9));
  EXPECT_EQ(manager->GetFocusWindow(), first);
}

TEST_F(TTextEditTest, ScriptsCreateEditsByTypeName)
{
  manager->DoLuaString(recorder, "TextEdit{ name = 'who', x = 10, y = 10, w = 200, h = 30, label = 'Ann', length = 5 }()");
  TWindow* who = recorder->GetChildWindow("who", 1);
  ASSERT_NE(who, nullptr);
  TTextEdit* edit = who->GetCast<TTextEdit>();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->GetText(), "Ann");
  EXPECT_EQ(edit->GetMaxLength(), 5);
  EXPECT_TRUE(edit->GetFocusRing());
}

// Pixels that are not the black background inside a rectangle of the frame.
int Lit(const std::vector<TColor32>& frame, int left, int top, int right, int bottom)
{
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
    {
      TColor32 c = frame[size_t(y) * glrun::kWidth + x];
      n += c.Red() + c.Green() + c.Blue() > 60;
    }
  return n;
}

TEST_F(TTextEditTest, DrawsTypedMarkupAndTheCaret)
{
  TProbeEdit* edit = Edit("length = 20");
  std::vector<TColor32> frame = DrawFrame();
  EXPECT_EQ(Lit(frame, 100, 100, 400, 130), 0);

  // Only the caret.
  manager->SetFocusWindow(edit);
  ShowCaret(edit);
  frame = DrawFrame();
  int caret = Lit(frame, 100, 100, 400, 130);
  EXPECT_GT(caret, 0);
  EXPECT_EQ(Lit(frame, 120, 100, 400, 130), 0);

  // A typed tag is drawn as its characters, not taken as bold on.
  Type("<b>");
  manager->SetFocusWindow(nullptr);
  edit->UpdateText();
  frame = DrawFrame();
  EXPECT_GT(Lit(frame, 100, 100, 400, 130), 3 * caret);
  EXPECT_EQ(Lit(frame, 0, 0, 800, 99), 0);
}

// A small dialog built by a script: a title, a text edit, a slider and a button, drawn and
// then driven by a click, typing and a drag.
TEST_F(TTextEditTest, SmallScreenOfWidgets)
{
  static bool added = false;
  if (!added)
  {
    added = true;
    AddPng("screen/button.png", 60, 30, TColor32(255, 0, 0, 255));
    AddPng("screen/pressed.png", 60, 30, TColor32(0, 0, 255, 255));
    AddPng("screen/rail.png", 10, 10, TColor32(0, 255, 0, 255));
    AddPng("screen/thumb.png", 20, 20, TColor32(255, 255, 255, 255));
  }
  manager->DoLuaString(recorder,
                       "Text{ name = 'title', x = 20, y = 20, w = 300, h = 30, label = '#Options', "
                       "font = { '__DEFAULT', 20, { 1, 1, 1, 1 } } }() "
                       "TextEdit{ name = 'who', x = 20, y = 100, w = 300, h = 30, label = 'Vessa' }() "
                       "Slider{ name = 'vol', x = 20, y = 200, w = 200, h = 20, railtop = 'screen/rail.png', "
                       "railmid = 'screen/rail.png', railbot = 'screen/rail.png', sliderimage = 'screen/thumb.png' }() "
                       "Button{ name = 'ok', x = 20, y = 300, graphics = { 'screen/button.png', 'screen/pressed.png' } }()");
  TTextEdit* edit = recorder->GetChildWindow("who", 1)->GetCast<TTextEdit>();
  ASSERT_NE(edit, nullptr);
  std::vector<TColor32> frame = DrawFrame();
  EXPECT_GT(Lit(frame, 20, 20, 320, 50), 0);
  int name = Lit(frame, 20, 100, 320, 130);
  EXPECT_GT(name, 0);
  EXPECT_EQ(At(frame, 25, 205).value, TColor32(255, 255, 255, 255).value);
  EXPECT_EQ(At(frame, 100, 205).value, TColor32(0, 255, 0, 255).value);
  EXPECT_EQ(At(frame, 50, 310).value, TColor32(255, 0, 0, 255).value);
  EXPECT_EQ(Lit(frame, 400, 0, 800, 600), 0);

  // The button shows its pressed picture while held and reports the press.
  Send(TEvent::kEvMouseDown, 50, 310);
  frame = DrawFrame();
  EXPECT_EQ(At(frame, 50, 310).value, TColor32(0, 0, 255, 255).value);
  Send(TEvent::kEvMouseUp, 50, 310);
  EXPECT_EQ(recorder->Count(TMessage::kButtonPress), 1);

  // Typing into the edit after a click on it (the move takes the pointer off the button,
  // which listens to the mouse while it shows its rollover).
  Send(TEvent::kEvMouseMove, 30, 110);
  Click(30, 110);
  Type(" M");
  EXPECT_STREQ(edit->GetText().c_str(), "Vessa M");
  manager->SetFocusWindow(nullptr);
  edit->UpdateText();
  frame = DrawFrame();
  EXPECT_GT(Lit(frame, 20, 100, 320, 130), name);

  // Dragging the thumb to the far end.
  Send(TEvent::kEvMouseDown, 25, 205);
  Send(TEvent::kEvMouseMove, 400, 205);
  Send(TEvent::kEvMouseUp, 400, 205);
  frame = DrawFrame();
  EXPECT_EQ(At(frame, 215, 205).value, TColor32(255, 255, 255, 255).value);
  EXPECT_EQ(At(frame, 25, 205).value, TColor32(0, 255, 0, 255).value);
  EXPECT_EQ(recorder->Count(TMessage::kSliderMouseUp), 1);
}

TEST_F(TTextEditTest, LetterHotkeysWaitWhileAnEditHasTheFocus)
{
  manager->DoLuaString(recorder, "Button{ name = 'save', x = 500, y = 500, w = 40, h = 20 }()");
  modal->AddHotkey("S", "save");
  modal->AddHotkey("ctrl-S", "save");
  TProbeEdit* edit = Edit();
  manager->SetFocusWindow(edit);
  Key('S');
  Send(TEvent::kEvChar, 0, 0, 's');
  EXPECT_EQ(edit->GetText(), "s");
  EXPECT_EQ(recorder->Count(TMessage::kButtonPress), 0);
  // A command key goes on to the modal.
  Key('S', TEvent::kControl);
  EXPECT_EQ(recorder->Count(TMessage::kButtonPress), 1);
  // Without an edit in focus the letter is a hotkey.
  manager->SetFocusWindow(modal);
  Key('S');
  EXPECT_EQ(recorder->Count(TMessage::kButtonPress), 2);
}

TEST_F(TTextEditTest, CreatedByTypeName)
{
  TWindow* w = TWindow::CreateFromId(TTextEdit::ClassId());
  ASSERT_NE(w, nullptr);
  EXPECT_NE(w->GetCast<TTextEdit>(), nullptr);
  EXPECT_NE(w->GetCast<TText>(), nullptr);
  EXPECT_STREQ(w->GetTypeName(), "TTextEdit");
  EXPECT_NE(w->GetFlags() & TWindow::kFocusOnClick, 0u);
  delete w;
}

}  // namespace
