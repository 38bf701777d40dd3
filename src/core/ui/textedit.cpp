/*
 * Turns keystrokes into an edited line of text and shows it through the text window it derives
 * from. mText and mCursor hold the real state; a change to them ends in UpdateText, which builds
 * the escaped display string with stars and caret and hands it to TText::SetText. Typed characters
 * come in through OnChar; cursor keys, Delete and paste come through OnKeyDown. A shared focus
 * ring links the edits under a modal window for Tab, and the window animation drives the blinking.
 */
#include "core/ui/textedit.h"

#include <algorithm>

#include "core/ui/message.h"
#include "core/ui/modalwindow.h"
#include "core/app/platform.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowstyle.h"
#include "mac/event.h"

namespace {

// The caret is hidden for the first 400 ms of each 800 ms period and shown after that: at 1000 ms
// the remainder is 200 and it is hidden, at 1300 ms it is 500 and it shows. The animation looks
// every 200 ms.
const int kBlinkPeriod = 800;
const int kBlinkOn = 400;
const int kBlinkStep = 200;

// Modifier bits that keep a key from counting as typing.
const unsigned kCommandModifiers = TEvent::kControl | TEvent::kOption | 8;

str Escaped(const str& text, unsigned from, unsigned to)
{
  str out;
  for (unsigned i = from; i < to; ++i)
  {
    char c = text[i];
    // The layout reads a tag at "<" and takes the byte after a backslash literally.
    if (c == '<' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

bool Contains(const str& set, char c)
{
  return set.length() != 0 && set.find(c) >= 0;
}

}  // namespace

TWindow* TTextEditDynamicCreate()
{
  return new TTextEdit;
}

// Returning false ends the walk at each level in turn, so the search stops at the first ring
// found. Children are searched within the call itself, depth first.
bool TextSpider::Process(TWindow* window)
{
  if (TTextEdit* edit = window->GetCast<TTextEdit>())
  {
    if (edit != mEdit && edit->GetFocusRing())
    {
      mFound = edit->GetFocusRing();
      return false;
    }
  }
  window->ForEachChild(this, false);
  return !mFound;
}

TTextEdit::TTextEdit()
  : TText(false), mMaxLength(10), mCursor(0), mPassword(false), mCursorShown(false)
{
  mFlags |= kFocusOnClick;
  mBlinkClock.Reset();
  mBlinkClock.Start();
}

TTextEdit::~TTextEdit()
{
  // The other edits share the ring and would otherwise keep a pointer to a dead window.
  Unregister();
}

str TTextEdit::ShownText(const str& display, int cursor)
{
  unsigned length = display.length();
  if (cursor < 0) return Escaped(display, 0, length);
  // The text is split before escaping because the cursor counts raw bytes. In "a\b" index 2 stands
  // before "b", but in the escaped form it would fall between the two backslashes.
  unsigned at = std::min(unsigned(cursor), length);
  return Escaped(display, 0, at) + str("<cursor>") + Escaped(display, at, length);
}

bool TTextEdit::HasFocus() const
{
  TWindowManager* manager = TWindowManager::GetInstance();
  return manager && manager->GetFocusWindow() == this;
}

void TTextEdit::UpdateText()
{
  str display = mText;
  if (mPassword)
  {
    display = str();
    // One star per byte keeps mCursor valid for the masked text.
    for (unsigned i = 0; i < mText.length(); ++i) display += '*';
  }

  int cursor = -1;
  if (HasFocus())
  {
    bool shown = int(mBlinkClock.GetTime() % kBlinkPeriod) > kBlinkOn;
    if (shown != mCursorShown)
    {
      mCursorShown = shown;
      if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
    }
    if (shown) cursor = mCursor;
  }
  // The base version is named outright; a virtual call would come back through this class's
  // SetText and recurse. It does nothing for an unchanged string, so a tick without a change
  // causes no new layout.
  TText::SetText(ShownText(display, cursor));
}

void TTextEdit::SetText(str text)
{
  mText = text;
  mCursor = int(mText.length());
  UpdateText();
}

str TTextEdit::GetText()
{
  return mText;
}

void TTextEdit::Backspace()
{
  if (mCursor <= 0) return;
  mText.erase(unsigned(mCursor - 1), 1);
  --mCursor;
  UpdateText();
}

bool TTextEdit::KeyHit(eKeyType kind, char c)
{
  switch (kind)
  {
  case kKeyEdit:
  case kKeyPaste:
    return true;
  case kKeyCharacter:
    if (int(mText.length()) < mMaxLength) return true;
    // Reported through the virtual KeyHit so that an override learns of a full field.
    KeyHit(kKeyRefused, c);
    return false;
  default:
    return false;
  }
}

void TTextEdit::CheckRegistration()
{
  // Init, Draw and OnKeyDown all come here, since the edit may not sit under a modal window at
  // first; a ring in hand means the work is done.
  if (mFocusRing) return;
  TModalWindow* modal = FindParentModal();
  if (!modal) return;
  StartWindowAnimation(kBlinkStep, true, true, false);
  TextSpider spider(this);
  modal->ForEachChild(&spider, false);
  if (spider.mFound)
  {
    mFocusRing = spider.mFound;
    mFocusRing->push_back(this);
  }
  else
  {
    mFocusRing.reset(new TFocusRing(1, this));
  }
}

void TTextEdit::Unregister()
{
  if (mFocusRing)
  {
    mFocusRing->remove(this);
    mFocusRing.reset();
  }
  StopWindowAnimation();
}

void TTextEdit::Init(TWindowStyle& style)
{
  CheckRegistration();
  bool password = style.GetBool("password", false);
  int length = int(style.GetNumber("length", 10));
  str ignored = style.GetString("ignore", "");

  TWindowManager* manager = TWindowManager::GetInstance();
  // The label is the initial text itself, never a string-table label.
  bool stringTable = manager ? manager->EnableStringTable(false) : false;
  if (password)
  {
    // Set before TText::Init, whose Create call ends in this class's SetText and must already know
    // to show stars.
    mPassword = true;
    UpdateText();
  }
  TText::Init(style);
  if (manager) manager->EnableStringTable(stringTable);
  mMaxLength = length;
  mIgnored = ignored;
}

void TTextEdit::Draw()
{
  CheckRegistration();
  TText::Draw();
}

bool TTextEdit::OnTaskAnimate()
{
  UpdateText();
  return true;
}

void TTextEdit::PostChanged()
{
  if (TWindowManager* manager = TWindowManager::GetInstance())
    manager->PostWindowMessage(new TMessage(TMessage::kTextEditChanged, GetName()));
}

bool TTextEdit::OnChar(char c)
{
  unsigned char byte = static_cast<unsigned char>(c);
  bool handled = false;
  if (byte == 9)
  {
    if (KeyHit(kKeyTab, c))
    {
      handled = true;
    }
    else if (mFocusRing && !mFocusRing->empty())
    {
      TFocusRing::iterator it = std::find(mFocusRing->begin(), mFocusRing->end(), this);
      // Past the last edit the ring wraps to the first; a lone edit comes back to itself.
      if (it != mFocusRing->end()) ++it;
      if (it == mFocusRing->end()) it = mFocusRing->begin();
      TTextEdit* next = *it;
      if (TWindowManager* manager = TWindowManager::GetInstance())
      {
        TWindow* previous = manager->GetFocusWindow();
        manager->SetFocusWindow(next);
        next->OnSetFocus(previous);
      }
      // The caret leaves this edit and shows in the next one without waiting for a blink.
      UpdateText();
      next->UpdateText();
    }
  }
  else if (byte == 13)
  {
    handled = KeyHit(kKeyReturn, c);
  }
  else if (byte == 8)
  {
    if (mCursor > 0)
    {
      if (KeyHit(kKeyEdit, c))
      {
        Backspace();
        handled = true;
      }
    }
    else
    {
      handled = KeyHit(kKeyRefused, c);
    }
  }
  else if (byte < 32 || (byte >= 128 && !mPassword))
  {
    // Control bytes are refused, and so are bytes from 128 up unless this is a password field.
    handled = false;
  }
  else if (Contains(mIgnored, c))
  {
    handled = true;
  }
  else if (KeyHit(kKeyCharacter, c))
  {
    mText = mText.substr(0, mCursor) + str(&c, 1) + mText.substr(unsigned(mCursor));
    ++mCursor;
    UpdateText();
    handled = true;
  }
  if (handled) PostChanged();
  return handled;
}

str TTextEdit::ReadClipboard()
{
  TPlatform* platform = TPlatform::GetInstance();
  return platform ? platform->StringFromClipboard() : str();
}

bool TTextEdit::OnKeyDown(char key, unsigned modifiers)
{
  CheckRegistration();
  int length = int(mText.length());
  switch (key)
  {
  case TEvent::kLeft:
    if (mCursor == 0)
    {
      KeyHit(kKeyRefused, key);
      return true;
    }
    if (KeyHit(kKeyEdit, key))
    {
      --mCursor;
      UpdateText();
      return true;
    }
    break;
  case TEvent::kRight:
    if (mCursor >= length)
    {
      KeyHit(kKeyRefused, key);
      return true;
    }
    if (KeyHit(kKeyEdit, key))
    {
      ++mCursor;
      UpdateText();
      return true;
    }
    break;
  case TEvent::kDelete:
    if (mCursor < length)
    {
      mText.erase(unsigned(mCursor), 1);
      UpdateText();
    }
    else
    {
      KeyHit(kKeyRefused, key);
    }
    return true;
  default:
    // Keys past "Z" (as a signed byte) are left to others.
    if (static_cast<signed char>(key) > 'Z') return false;
    if ((key == 'V' && (modifiers & TEvent::kControl)) || key == TEvent::kPaste)
    {
      if (!KeyHit(kKeyPaste, 0)) break;
      str clip = ReadClipboard();
      if (clip.length() == 0) break;
      // The length cut comes before the filtering: with a limit of 10, a 14-byte clip keeps its
      // first ten bytes and then loses the ignored ones and those outside 32 to 127, so the result
      // can be shorter than the limit.
      if (int(clip.length()) > mMaxLength) clip = clip.substr(0, mMaxLength > 0 ? mMaxLength : 0);
      for (unsigned i = 0; i < mIgnored.length(); ++i)
      {
        char c = mIgnored[i];
        clip.replace(str(&c, 1), str(), kStrReplaceAll);
      }
      str clean;
      for (unsigned i = 0; i < clip.length(); ++i)
      {
        unsigned char byte = static_cast<unsigned char>(clip[i]);
        if (byte >= 32 && byte <= 127) clean += clip[i];
      }
      SetText(clean);
      return true;
    }
    break;
  }
  // Plain keys up to "Z" stop here while an edit has the focus.
  return (modifiers & kCommandModifiers) == 0;
}
