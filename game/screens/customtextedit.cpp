/*
 * Adds to the framework's text edit a prompt that empties on first use, a typing sound, and a
 * window switched on or off with the text. KeyHit clears the prompt before the base class sees the
 * key, then plays the sound and calls TestEnable only if the base class took it.
 */
#include "screens/customtextedit.h"

#include "core/ui/modalwindow.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowstyle.h"
#include "level/gvsound.h"

TWindow* TCustomTextEditDynamicCreate()
{
  return new TCustomTextEdit;
}

TCustomTextEdit::TCustomTextEdit() : mPromptCleared(true)
{
}

TCustomTextEdit::~TCustomTextEdit()
{
}

void TCustomTextEdit::Init(TWindowStyle& style)
{
  mPromptCleared = !style.GetBool("clearinitial", false);
  mEnableWindow = style.GetString("enablewindow", "");
  TTextEdit::Init(style);
}

void TCustomTextEdit::ClearPrompt()
{
  mPromptCleared = true;
  SetText("");
}

bool TCustomTextEdit::OnMouseUp(const TPoint& point)
{
  // The click that clears the prompt is used up here; later ones reach TText.
  if (!mPromptCleared)
  {
    ClearPrompt();
    return true;
  }
  return TText::OnMouseUp(point);
}

bool TCustomTextEdit::KeyHit(eKeyType kind, char c)
{
  if (!mPromptCleared) ClearPrompt();
  if (kind == kKeyCharacter)
  {
    if (!TTextEdit::KeyHit(kind, c)) return false;
    // A draw of 0.6 gives int(2.4) + 1 = 3 and so sfx_typing_03.ogg.
    int sound = int(mRandom.RandDouble() * kTypingSounds) + 1;
    TGVSound::Play(str::getFormatted("audio/sfx/menu/sfx_typing_%02d.ogg", sound));
    TestEnable(1);
    return true;
  }
  if (!TTextEdit::KeyHit(kind, c)) return false;
  if (kind == kKeyEdit && c == 8) TestEnable(-1);
  return true;
}

void TCustomTextEdit::TestEnable(int lengthChange)
{
  if (mEnableWindow.length() == 0) return;
  TModalWindow* modal = FindParentModal();
  TWindow* target = modal ? modal->GetChildWindow(mEnableWindow, -1) : nullptr;
  if (!target) return;
  // A backspace on an emptied prompt would count below zero; that is still empty.
  bool hasText = int(GetText().length()) + lengthChange > 0;
  // Only the kEnabled bit changes; the target's other flags are kept.
  unsigned flags = target->GetFlags();
  target->SetFlags(hasText ? flags | unsigned(kEnabled) : flags & ~unsigned(kEnabled));
  if (TWindowManager* windows = TWindowManager::GetInstance()) windows->InvalidateScreen();
}
