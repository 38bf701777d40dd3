// The game's text edit: made for every "TextEdit" of a script, its prompt cleared by the
// first click or key, a typing sound per character, and the window it enables only while
// it holds text.
#include "screens/customtextedit.h"

#include <gtest/gtest.h>

#include "core/ui/button.h"
#include "screenfixture.h"

namespace {

class CustomTextEditTest : public screentest::TScreenTest
{
protected:
  // The prompt flag sets both the label and clearinitial. The edit refers to the button by name,
  // although the button comes after it in the dialog.
  TCustomTextEdit* Make(bool prompt, int length = 5)
  {
    Lua("MakeDialog{ TextEdit{ name = 'entry', x = 0, y = 0, w = 200, h = 30, length = " + std::to_string(length) +
        ", label = '" + std::string(prompt ? "Your name" : "") + "', clearinitial = " + (prompt ? "true" : "false") +
        ", enablewindow = 'ok' },"
        " Button{ name = 'ok', x = 0, y = 50, w = 100, h = 30 } }");
    return Find<TCustomTextEdit>("entry");
  }
  // Characters go straight to OnChar, one call each, without passing through KeyHit.
  void Type(TCustomTextEdit* edit, const std::string& text)
  {
    for (char c : text) edit->OnChar(c);
  }
  // Switches the button off by hand, so that finding it shown later proves the edit switched it
  // on. Make must have run first, as neither the dialog nor the button is checked for null.
  void HideOk()
  {
    TWindow* ok = mModal->GetChildWindow("ok", -1);
    ok->SetFlags(ok->GetFlags() & ~TWindow::kEnabled);
  }
  // Only names that begin with the typing prefix count, so other sounds do not disturb the total.
  int Typing() const
  {
    int n = 0;
    for (const std::string& s : mSounds) n += s.find("audio/sfx/menu/sfx_typing_0") == 0;
    return n;
  }
};

}  // namespace

TEST_F(CustomTextEditTest, EveryScriptTextEditIsTheGames)
{
  TCustomTextEdit* edit = Make(false);
  ASSERT_NE(edit, nullptr) << mLog;
  EXPECT_STREQ(edit->GetTypeName(), "TCustomTextEdit");
  EXPECT_TRUE(edit->IsKindOf(TTextEdit::ClassId()));
  EXPECT_TRUE(edit->IsKindOf(TText::ClassId()));
  // With no prompt to clear, the field counts as cleared from the start, and a first click or key
  // has nothing to wipe.
  EXPECT_TRUE(edit->IsPromptCleared());
  EXPECT_EQ(edit->GetEnableWindowName(), "ok");
}

TEST_F(CustomTextEditTest, TheFirstClickOnlyClearsThePrompt)
{
  TCustomTextEdit* edit = Make(true);
  // The prompt has nine characters while the field's limit is five, so the limit does not cut the
  // label.
  EXPECT_EQ(edit->GetText(), "Your name");
  EXPECT_FALSE(edit->IsPromptCleared());
  EXPECT_TRUE(edit->OnMouseUp(TPoint{5, 5}));
  EXPECT_EQ(edit->GetText(), "");
  EXPECT_TRUE(edit->IsPromptCleared());
  Type(edit, "Al");
  // Once the prompt is gone a click must leave the player's own text alone.
  edit->OnMouseUp(TPoint{5, 5});
  EXPECT_EQ(edit->GetText(), "Al");
}

TEST_F(CustomTextEditTest, TheFirstKeyClearsThePromptAndIsThenTyped)
{
  TCustomTextEdit* edit = Make(true);
  HideOk();
  Type(edit, "B");
  // The prompt has to go before the length limit is applied: its nine characters already exceed
  // five, and the "B" would otherwise be refused.
  EXPECT_EQ(edit->GetText(), "B");
  EXPECT_TRUE(Shown("ok"));
  EXPECT_EQ(Typing(), 1);

  // A backspace as the first key only clears, and the emptied field enables nothing.
  Close();
  edit = Make(true);
  // 8 is the backspace character. The button is not hidden by hand here, so it is the edit that
  // leaves it off.
  edit->OnChar(8);
  EXPECT_EQ(edit->GetText(), "");
  EXPECT_FALSE(Shown("ok"));
}

TEST_F(CustomTextEditTest, TheEnabledWindowFollowsTheText)
{
  TCustomTextEdit* edit = Make(false, 3);
  HideOk();
  Type(edit, "ab");
  EXPECT_TRUE(Shown("ok"));
  edit->OnChar(8);
  EXPECT_EQ(edit->GetText(), "a");
  EXPECT_TRUE(Shown("ok"));
  edit->OnChar(8);
  EXPECT_EQ(edit->GetText(), "");
  EXPECT_FALSE(Shown("ok"));
  // The two letters sounded and the two backspaces did not.
  EXPECT_EQ(Typing(), 2);
  // At the length limit a character is refused: no sound, no change to the window.
  Type(edit, "xyz");
  // The button is hidden while the field is full, so a refused character that still refreshed the
  // window would bring it back.
  HideOk();
  mSounds.clear();
  Type(edit, "w");
  EXPECT_EQ(edit->GetText(), "xyz");
  EXPECT_EQ(Typing(), 0);
  EXPECT_FALSE(Shown("ok"));
}

TEST_F(CustomTextEditTest, TypingSoundsRepeatTheSameSequenceInEveryField)
{
  TCustomTextEdit* edit = Make(false, 20);
  Type(edit, "abcdefghij");
  // A copy is needed because the recorded list is cleared before the second field is typed into.
  std::vector<std::string> first = mSounds;
  ASSERT_EQ(first.size(), 10u);
  for (const std::string& s : first)
  {
    ASSERT_EQ(s.size(), std::string("audio/sfx/menu/sfx_typing_01.ogg").size()) << s;
    // The name ends in a digit and ".ogg", which puts the digit fifth from the end. The size check
    // above makes this index valid.
    char n = s[s.size() - 5];
    EXPECT_TRUE(n >= '1' && n <= '4') << s;
  }
  Close();
  mSounds.clear();
  edit = Make(false, 20);
  // Different letters must give the same sounds, so the choice depends on the position in the
  // sequence and not on the character, and a new field starts the sequence again.
  Type(edit, "klmnopqrst");
  EXPECT_EQ(mSounds, first);
}

TEST_F(CustomTextEditTest, ReturnAndTabAreLeftToTheTextEdit)
{
  TCustomTextEdit* edit = Make(false);
  // False hands the key back unused, while edit and paste are accepted with true. None of the four
  // makes a typing sound.
  EXPECT_FALSE(edit->KeyHit(TTextEdit::kKeyReturn, 13));
  EXPECT_FALSE(edit->KeyHit(TTextEdit::kKeyTab, 9));
  EXPECT_TRUE(edit->KeyHit(TTextEdit::kKeyEdit, 0));
  EXPECT_TRUE(edit->KeyHit(TTextEdit::kKeyPaste, 0));
  EXPECT_EQ(Typing(), 0);
}
