#ifndef GASTROVA_SCREENS_HISCORE_H
#define GASTROVA_SCREENS_HISCORE_H

#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/ui/window.h"
#include "foundation/scriptbinder.h"

class THbHiscores;
class TImage;
class TText;

// The factory of hiscore screens; its address is THiscore::ClassId().
TWindow* THiscoreDynamicCreate();

// The hiscore screen: the local table of the current game mode, the on-line tables and
// their scores on request, the player's rank and the outcome of a submission, and the
// submission dialog. Borrows the settings' hiscore tables and polls their request every
// 20 ms. While it exists the Lua global GetState is its state; the binding it replaced
// comes back when it goes. Names and messages from the tables are shown as text, never
// as markup. Main thread only.
class THiscore : public TWindow
{
public:
  enum EState
  {
    kLocalShown = 0,
    kNamesRequested = 1,
    kScoresRequested = 2,
    kServerShown = 4,
    kFailed = 5
  };
  enum EResult
  {
    kNoResult = 0,
    kEntered = 1,
    kNotEntered = 2
  };
  static const int kRows = 10;
  // Settings naming the pages LaunchPrivacyPolicy and LaunchHollenby open.
  static const char* const kPrivacyAddressKey;
  static const char* const kHomeAddressKey;
  static const char* const kSubmitScript;

  THiscore();
  ~THiscore() override;

  const char* GetTypeName() const override { return "THiscore"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TWindow::IsKindOf(classId);
  }
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&THiscoreDynamicCreate); }

  void PostChildrenInit(TWindowStyle& style) override;
  bool OnMessage(TMessage* message) override;
  // Every 20 ms; polls the pending request in states 1 and 2.
  bool OnTaskAnimate() override;
  // The whole screen; false for no rectangle.
  virtual bool OnDirtyRect(TRect* rect);

  int GetState() { return mState; }
  bool ScoreAvailable();
  void UpdateText();
  void UpdateButtons();
  void UpdateScoresTable();
  void HideAllText();
  void LaunchPrivacyPolicy();
  void LaunchHollenby();
  // A submission ended; the on-line table is fetched again with its outcome above it.
  void SubmissionDone(bool entered);
  // Opens the submission dialog over the screen.
  void OpenSubmitDialog();

  int GetResult() const { return mResult; }
  int GetCategory() const { return mCategory; }
  int GetFirstRow() const { return mFirstRow; }
  const str& GetErrorText() const { return mErrorText; }

private:
  void Show(const char* name, bool shown);
  void Show(TWindow* w, bool shown);
  void SetText(const char* name, const str& text);
  void FillRow(int line, bool local, int row);
  void ChangeGameMode(int step);
  void ChangeCategory(int step);
  // now: a registry reference of the GetState binding at the screen's end.
  void RestorePreviousGetState(int now);

  int mState;
  int mResult;
  THbHiscores* mHiscores;
  str mErrorText;
  int mCategory;
  int mFirstRow;
  TText* mNames[kRows];
  TText* mScores[kRows];
  TText* mRanks[kRows];
  TImage* mBadges[kRows];
  TText* mGameMode;
  TScriptBinder<THiscore> mBinder;
  // The binding of GetState before this screen took it (a registry reference).
  int mPreviousGetState;
  // This screen's own binding, to know whether it still holds the name.
  int mOwnGetState;
  lua_State* mLuaState;
};

// A text of 64 bytes or fewer from a fixed buffer, cut back to its last whole UTF-8
// character.
str HiscoreBufferText(const char* buffer);

#endif
