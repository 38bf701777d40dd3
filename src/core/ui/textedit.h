#ifndef QUILLON_CORE_TEXTEDIT_H
#define QUILLON_CORE_TEXTEDIT_H

#include <list>

#include <boost/shared_ptr.hpp>

#include "core/base/clock.h"
#include "core/ui/text.h"
#include "core/ui/windowspider.h"


// The factory of text edits; its address is TTextEdit::ClassId().
TWindow* TTextEditDynamicCreate();

// The one-line text entry field: its own text and cursor, stars for a password, a
// blinking caret while it has the focus, filtering and a length limit, and Tab moving
// the focus through the edits of its modal window. What is typed is shown as typed:
// it never becomes markup of the text window.
class TTextEdit : public TText
{
public:
  enum eKeyType
  {
    kKeyCharacter = 0,  // a character about to be inserted
    kKeyEdit = 1,       // a cursor move or a Backspace about to be done
    kKeyReturn = 2,
    kKeyTab = 3,
    kKeyPaste = 4,    // a paste about to be done
    kKeyRefused = 5,  // a key had no effect
  };

  typedef std::list<TTextEdit*> TFocusRing;

  TTextEdit();
  ~TTextEdit() override;

  const char* GetTypeName() const override { return "TTextEdit"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TText::IsKindOf(classId);
  }
  void Init(TWindowStyle& style) override;
  void Draw() override;
  bool OnTaskAnimate() override;
  bool OnChar(char c) override;
  bool OnKeyDown(char key, unsigned modifiers) override;
  // The text unchanged (no limit, no filter); the cursor goes to its end.
  void SetText(str text) override;
  // The real text, not the stars of a password.
  str GetText() override;
  // Every decision about a key passes through here; true lets it go ahead.
  virtual bool KeyHit(eKeyType kind, char c);

  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TTextEditDynamicCreate); }

  void UpdateText();
  void Backspace();
  // Joins the focus ring of the edits of its modal window once it sits under one.
  void CheckRegistration();
  void Unregister();

  int GetCursor() const { return mCursor; }
  int GetMaxLength() const { return mMaxLength; }
  bool IsPassword() const { return mPassword; }
  const boost::shared_ptr<TFocusRing>& GetFocusRing() const { return mFocusRing; }

  // The text window's text for a display text with the cursor at a byte index (-1 for
  // none): markup characters are escaped so that they show as typed.
  static str ShownText(const str& display, int cursor);

protected:
  virtual str ReadClipboard();

private:
  void PostChanged();
  bool HasFocus() const;

  int mMaxLength;
  boost::shared_ptr<TFocusRing> mFocusRing;
  str mText;
  int mCursor;
  bool mPassword;
  bool mCursorShown;
  str mIgnored;
  TClock mBlinkClock;
};

// Finds the first registered edit of a subtree other than the one being registered.
class TextSpider : public TWindowSpider
{
public:
  explicit TextSpider(TTextEdit* edit) : mEdit(edit) {}
  bool Process(TWindow* window) override;

  TTextEdit* mEdit;
  boost::shared_ptr<TTextEdit::TFocusRing> mFound;
};

#endif
